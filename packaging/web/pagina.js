// A página, antes do jogo: os arquivos que ele lê (os da pasta jogo/, ou os
// de um pacote de professor com ?pacote=NOME) começam a vir do servidor
// enquanto o quelvar.js e o wasm ainda chegam; as opções vêm dos parâmetros
// da página. Cada pasta de conteúdo traz a lista dos seus arquivos em
// arquivos.txt (um servidor estático não lista pastas). O carrega.js, dentro
// do quelvar.js, põe os arquivos no sistema de arquivos do jogo.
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

  var baixados = [];
  // Os que chegam antes de o sistema de arquivos existir esperam aqui.
  var chegados = [];
  var grava = function(caminho, bytes) { chegados.push([caminho, bytes]); };

  // Cada arquivo da lista, gravado assim que chega; um que falta fica de
  // fora, e o jogo diz qual faltou, como em qualquer outra plataforma.
  function baixaTodos(caminhos) {
    return Promise.all(caminhos.map(function(caminho) {
      var endereco = url(caminho);
      return fetch(endereco).then(function(r) {
        return r.ok ? r.arrayBuffer() : null;
      }).then(function(bytes) {
        if (bytes === null) return;
        baixados.push(endereco);
        grava(caminho, new Uint8Array(bytes));
      }, function() {});
    }));
  }

  // A lista começa pelos arquivos da tela inicial, separados do resto por
  // uma linha vazia: o jogo começa quando eles chegam, e o resto (um pacote
  // de professor pode ter megabytes) vem enquanto a criança olha a tela.
  var lista = pasta === null ? Promise.reject(new Error('pacote')) : fetch(pasta + 'arquivos.txt').then(function(r) {
    if (!r.ok) throw new Error('pacote');
    baixados.push(pasta + 'arquivos.txt');
    return r.text();
  }).then(function(texto) {
    var linhas = texto.split('\n').map(function(l) { return l.replace(/\r$/, ''); });
    var corte = linhas.indexOf('');
    if (corte < 0) corte = linhas.length;
    var validas = function(l) { return l !== '' && url(l) !== null; };
    return [linhas.slice(0, corte).filter(validas), linhas.slice(corte).filter(validas)];
  });
  var primeiros = lista.then(function(partes) { return baixaTodos(partes[0]); });
  // O resto só depois: o navegador abre poucas conexões por servidor.
  var todos = lista.then(function(partes) {
    return primeiros.then(function() { return baixaTodos(partes[1]); });
  }).then(function() {
    pagina.completo = true;
    guardaParaSemRede();
  });
  // Sem rejeição solta no console: quem espera os primeiros mostra a falha.
  todos.catch(function() {});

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

  // A falha antes do jogo, quando a lista não veio.
  function semConteudo(erro) {
    if (erro && erro.message === 'pacote')
      falha(pacote !== null ? 'O pacote \u201c' + pacote + '\u201d n\u00e3o foi encontrado neste site.'
                            : 'A lista de arquivos do jogo n\u00e3o foi encontrada neste site.');
    else
      falha('Sem conex\u00e3o com o site do jogo.');
  }

  var pagina = {
    primeiros: primeiros,
    todos: todos,
    // Tudo chegou (ou faltou de vez): o primeiro clique não espera mais.
    completo: false,
    opcoes: ['tela-cheia', 'sem-sair'].filter(function(o) { return parametros.has(o); }).map(function(o) {
      return '--' + o;
    }),
    // Quem grava os arquivos no sistema de arquivos do jogo, quando ele existe.
    gravaCom: function(gravador) {
      grava = gravador;
      chegados.forEach(function(a) { grava(a[0], a[1]); });
      chegados = [];
    },
    semConteudo: semConteudo,
    falha: falha,
    fim: fim,
  };
  return pagina;
})();
