// Antes do jogo: os arquivos que ele lê (os mesmos da pasta jogo/, ou os de
// um pacote de professor com ?pacote=NOME) vêm do servidor em paralelo com a
// compilação do wasm, para o sistema de arquivos do emscripten; as opções vêm
// dos parâmetros da página. Cada pasta de conteúdo traz a lista dos seus
// arquivos em arquivos.txt (um servidor estático não lista pastas).
var QuelvarPagina = (function() {
  var parametros = new URLSearchParams(location.search);
  var pacote = parametros.get('pacote');
  var pasta = 'jogo/';
  if (pacote !== null) {
    // Um nome só, sem subir pastas.
    pasta = pacote === '' || pacote === '.' || pacote === '..' ? null : 'pacotes/' + encodeURIComponent(pacote) + '/';
  }

  // Um caminho da lista para a URL: cada parte escapada, sem subir pastas.
  function url(caminho) {
    var partes = caminho.split('/');
    for (var i = 0; i < partes.length; i++) {
      if (partes[i] === '' || partes[i] === '.' || partes[i] === '..') return null;
    }
    return pasta + partes.map(encodeURIComponent).join('/');
  }

  function baixa(endereco) {
    return fetch(endereco).then(function(r) {
      if (!r.ok) return null;
      return r.arrayBuffer();
    });
  }

  var baixados = [];
  // Lista de [caminho, bytes]; um arquivo que falta fica de fora, e o jogo
  // diz qual faltou, como em qualquer outra plataforma.
  var conteudo = pasta === null ? Promise.reject(new Error('pacote')) : fetch(pasta + 'arquivos.txt').then(function(r) {
    if (!r.ok) throw new Error('pacote');
    baixados.push(pasta + 'arquivos.txt');
    return r.text();
  }).then(function(lista) {
    var caminhos = lista.split('\n').map(function(l) { return l.replace(/\r$/, ''); }).filter(function(l) {
      return l !== '' && url(l) !== null;
    });
    return Promise.all(caminhos.map(function(caminho) {
      var endereco = url(caminho);
      return baixa(endereco).then(function(bytes) {
        if (bytes === null) return null;
        baixados.push(endereco);
        return [caminho, new Uint8Array(bytes)];
      }, function() { return null; });
    }));
  });

  function mostra(id, titulo, texto) {
    var caixa = document.getElementById(id);
    if (titulo !== null) caixa.querySelector('h1').textContent = titulo;
    if (texto !== null) caixa.querySelector('p').textContent = texto;
    caixa.hidden = false;
    var botao = caixa.querySelector('button');
    if (botao) botao.focus();
  }

  // O jogo terminou (Sair, ou a falha já mostrada): a página oferece outra vez.
  function fim() {
    mostra('fim', null, null);
  }

  function falha(texto) {
    console.error(texto);
    mostra('falha', 'O jogo n\u00e3o p\u00f4de continuar.', texto);
    document.querySelector('#falha button').onclick = function() {
      document.getElementById('falha').hidden = true;
      fim();
    };
  }

  // Depois do primeiro carregamento, a página e o que ela leu ficam
  // guardados pelo service worker: a página abre e joga sem rede.
  function guardaParaSemRede() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').then(function() {
      return navigator.serviceWorker.ready;
    }).then(function(registro) {
      registro.active.postMessage({guarda: baixados});
    }).catch(function() {});
  }

  return {
    pacote: pacote,
    conteudo: conteudo,
    opcoes: ['tela-cheia', 'sem-sair'].filter(function(o) { return parametros.has(o); }).map(function(o) {
      return '--' + o;
    }),
    falha: falha,
    fim: fim,
    guardaParaSemRede: guardaParaSemRede,
  };
})();

Module['noInitialRun'] = true;
Module['print'] = function(texto) { console.log(texto); };
Module['printErr'] = function(texto) { console.error(texto); };
Module['onAbort'] = function() {
  QuelvarPagina.falha('Erro interno do jogo.');
};
Module['preRun'] = [function() {
  addRunDependency('conteudo');
  QuelvarPagina.conteudo.then(function(arquivos) {
    FS.mkdir('/jogo');
    arquivos.forEach(function(arquivo) {
      if (arquivo === null) return;
      var caminho = '/jogo/' + arquivo[0];
      FS.mkdirTree(caminho.slice(0, caminho.lastIndexOf('/')));
      FS.writeFile(caminho, arquivo[1]);
    });
    FS.chdir('/jogo');
    removeRunDependency('conteudo');
  }, function(erro) {
    if (erro && erro.message === 'pacote')
      QuelvarPagina.falha(QuelvarPagina.pacote !== null
        ? 'O pacote \u201c' + QuelvarPagina.pacote + '\u201d n\u00e3o foi encontrado neste site.'
        : 'A lista de arquivos do jogo n\u00e3o foi encontrada neste site.');
    else
      QuelvarPagina.falha('Sem conex\u00e3o com o site do jogo.');
  });
}];
Module['onRuntimeInitialized'] = function() {
  var argumentos = ['quelvar'].concat(QuelvarPagina.opcoes);
  var argv = _malloc(4 * (argumentos.length + 1));
  argumentos.forEach(function(a, i) {
    HEAP32[(argv >> 2) + i] = allocateUTF8(a);
  });
  HEAP32[(argv >> 2) + argumentos.length] = 0;
  QuelvarPagina.guardaParaSemRede();
  Promise.resolve(ccall('main', 'number', ['number', 'number'], [argumentos.length, argv], {async: true}))
    .then(QuelvarPagina.fim, function() {});
};
