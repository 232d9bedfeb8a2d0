// A página, antes do jogo: os arquivos que ele lê (os da pasta jogo/, ou os
// de um pacote de professor com ?pacote=NOME) vêm do servidor, os da tela
// inicial enquanto o quelvar.js e o wasm ainda chegam, e o resto depois de
// a tela inicial aparecer; as opções vêm dos parâmetros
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

  // Nenhum arquivo que o jogo lê passa de 64 MiB (as figuras; os sons não
  // passam de 32, e dos catálogos só contam os primeiros 4 MiB). De um maior,
  // 64 MiB + 1 bytes bastam para o jogo o recusar ou cortar como em qualquer
  // plataforma, sem baixar nem guardar o resto: um WAV de uma hora tem
  // 600 MiB, e a aba chegava a 1 GB.
  var MAXIMO = 64 * 1024 * 1024 + 1;
  function leAteOMaximo(resposta) {
    if (!resposta.body || !resposta.body.getReader)
      return resposta.arrayBuffer().then(function(b) { return new Uint8Array(b, 0, Math.min(b.byteLength, MAXIMO)); });
    var leitor = resposta.body.getReader();
    var partes = [];
    var total = 0;
    function junta() {
      var n = Math.min(total, MAXIMO);
      var bytes = new Uint8Array(n);
      for (var i = 0, pos = 0; i < partes.length && pos < n; i++) {
        var parte = partes[i].subarray(0, n - pos);
        bytes.set(parte, pos);
        pos += parte.length;
      }
      return bytes;
    }
    function proximo() {
      return leitor.read().then(function(r) {
        if (r.done) return junta();
        partes.push(r.value);
        total += r.value.length;
        if (total < MAXIMO) return proximo();
        leitor.cancel().catch(function() {});
        return junta();
      });
    }
    return proximo();
  }

  var baixados = [];
  // Os que chegam antes de o sistema de arquivos existir esperam aqui.
  var chegados = [];
  var grava = function(caminho, bytes) { chegados.push([caminho, bytes]); };

  // Os arquivos da tela inicial do conteúdo padrão, escritos pelo monta.sh:
  // pedidos já, junto com a lista, e não depois dela (uma volta ao servidor
  // a menos antes da primeira figura). Só os que a lista também traz vão
  // para o jogo.
  var pedidos = {};
  if (pacote === null) {
    /*TELA_INICIAL*/[].forEach(function(caminho) {
      pedidos[caminho] = fetch(url(caminho));
      pedidos[caminho].catch(function() {});
    });
  }

  // Cada arquivo da lista, gravado assim que chega; um que falta fica de
  // fora, e o jogo diz qual faltou, como em qualquer outra plataforma.
  function baixaTodos(caminhos) {
    return Promise.all(caminhos.map(function(caminho) {
      var endereco = url(caminho);
      var pedido = pedidos[caminho] || fetch(endereco);
      delete pedidos[caminho];
      return pedido.then(function(r) {
        return r.ok ? leAteOMaximo(r) : null;
      }).then(function(bytes) {
        if (bytes === null) return;
        if (bytes.length < MAXIMO) baixados.push(endereco);
        grava(caminho, bytes);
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
  // O resto só quando a tela inicial já está à mostra e o jogo o espera
  // (baixaResto, de plataforma.js): antes, as dezenas de respostas ocupavam
  // a página bem na hora de começar o jogo e de desenhar, e o navegador
  // abre poucas conexões por servidor.
  var comecaResto;
  var resto = new Promise(function(comeca) { comecaResto = comeca; });
  // Depois do quadro que mostra a tela inicial: pedir dezenas de arquivos
  // leva tempo da página, e o quadro esperava por isso. Numa aba escondida
  // não há quadros, e o prazo basta.
  var restoPedido = false;
  function baixaResto() {
    if (restoPedido) return;
    restoPedido = true;
    requestAnimationFrame(function() { setTimeout(comecaResto, 0); });
    setTimeout(comecaResto, 200);
  }
  var todos = lista.then(function(partes) {
    return resto.then(function() { return baixaTodos(partes[1]); });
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

  // A falha antes do jogo, quando a lista ou o quelvar.js não vieram.
  function semConteudo(erro) {
    if (erro && erro.message === 'pacote')
      falha(pacote !== null ? 'O pacote \u201c' + pacote + '\u201d n\u00e3o foi encontrado neste site.'
                            : 'A lista de arquivos do jogo n\u00e3o foi encontrada neste site.');
    else if (location.protocol === 'file:')
      // Aberta direto do disco, a página não pode ler os arquivos ao lado.
      falha('Abra o jogo pelo endere\u00e7o do servidor, n\u00e3o pelo arquivo index.html no disco.');
    else
      falha('Sem conex\u00e3o com o site do jogo.');
  }

  // Sem a lista não há jogo: a página diz por quê, mesmo que o quelvar.js
  // nem chegue a rodar.
  primeiros.catch(semConteudo);

  var pagina = {
    primeiros: primeiros,
    baixaResto: baixaResto,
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
    falha: falha,
    semConteudo: semConteudo,
    fim: fim,
  };
  return pagina;
})();
