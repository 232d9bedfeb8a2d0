// O lado em JavaScript da costura no navegador (src/PlataformaWeb.cpp): o
// canvas, as figuras decodificadas, o Web Audio, o console e o aviso de
// falha na página. As funções que dormem voltam pelo Asyncify.
mergeInto(LibraryManager.library, {
  $Quelvar__deps: ['$Asyncify'],
  $Quelvar: {
    tela: null,
    desenho: null,
    figuras: [null],
    pedidos: {},
    ultimoPedido: 0,
    livres: [],
    acorda: null,
    audio: null,
    semAudio: false,
    fonte: null,
    telaCheia: false,

    // O canvas do tamanho do jogo, ampliado pela página (ver index.html).
    canvas: function() {
      if (!Quelvar.tela) {
        Quelvar.tela = document.getElementById('tela');
        Quelvar.desenho = Quelvar.tela.getContext('2d', {alpha: false});
      }
      return Quelvar.desenho;
    },

    limpa: function() {
      var d = Quelvar.canvas();
      d.fillStyle = '#000';
      d.fillRect(0, 0, Quelvar.tela.width, Quelvar.tela.height);
    },

    // Sem rotação e sem perfil de cor, como o decodificador das outras
    // plataformas: os mesmos pixels dos arquivos.
    pede: function(origem) {
      var promessa = createImageBitmap(origem, {imageOrientation: 'none', colorSpaceConversion: 'none'});
      promessa.catch(function() {});
      Quelvar.pedidos[++Quelvar.ultimoPedido] = promessa;
      return Quelvar.ultimoPedido;
    },

    guarda: function(figura) {
      var id = Quelvar.livres.length ? Quelvar.livres.pop() : Quelvar.figuras.length;
      Quelvar.figuras[id] = figura;
      return id;
    },

    // Cria o AudioContext, ou o retoma, dentro de um gesto da criança: fora
    // dele o Chromium o deixa suspenso.
    voz: function() {
      if (Quelvar.semAudio) return null;
      if (!Quelvar.audio) {
        var Contexto = window.AudioContext || window.webkitAudioContext;
        try {
          Quelvar.audio = new Contexto();
        } catch (e) {
          Quelvar.semAudio = true;
          return null;
        }
      }
      if (Quelvar.audio.state === 'suspended') Quelvar.audio.resume().catch(function() {});
      return Quelvar.audio;
    },
  },

  quelvar_abre_tela__deps: ['$Quelvar'],
  quelvar_abre_tela: function(largura, altura, titulo) {
    Quelvar.canvas();
    if (Quelvar.tela.width !== largura || Quelvar.tela.height !== altura) {
      Quelvar.tela.width = largura;
      Quelvar.tela.height = altura;
      window.dispatchEvent(new Event('resize'));
    }
    Quelvar.limpa();
    document.title = UTF8ToString(titulo);
  },

  quelvar_fecha_tela__deps: ['$Quelvar'],
  quelvar_fecha_tela: function() {
    Quelvar.limpa();
  },

  // Os pedidos ao navegador, que decodifica sem esperar: o jogo pede e só
  // depois dorme à espera (as figuras da tela inicial, pedidas juntas).
  quelvar_comeca_decodificacao__deps: ['$Quelvar'],
  quelvar_comeca_decodificacao: function(dados, tamanho) {
    return Quelvar.pede(new Blob([HEAPU8.slice(dados, dados + tamanho)]));
  },

  // Pixels já decodificados (TGA e PCX, pelo leitor em C++), RGBA sem o
  // alfa multiplicado.
  quelvar_comeca_pixels__deps: ['$Quelvar'],
  quelvar_comeca_pixels: function(rgba, largura, altura) {
    return Quelvar.pede(new ImageData(new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + largura * altura * 4)),
                                      largura, altura));
  },

  // Dorme até o navegador terminar o pedido; 0 quando os bytes não dão figura.
  quelvar_espera_decodificacao__deps: ['$Quelvar'],
  quelvar_espera_decodificacao: function(pedido, medidas) {
    return Asyncify.handleSleep(function(acorda) {
      var promessa = Quelvar.pedidos[pedido];
      delete Quelvar.pedidos[pedido];
      promessa.then(function(figura) {
        HEAP32[medidas >> 2] = figura.width;
        HEAP32[(medidas >> 2) + 1] = figura.height;
        acorda(Quelvar.guarda(figura));
      }, function() {
        acorda(0);
      });
    });
  },

  quelvar_esquece_decodificacao__deps: ['$Quelvar'],
  quelvar_esquece_decodificacao: function(pedido) {
    var promessa = Quelvar.pedidos[pedido];
    delete Quelvar.pedidos[pedido];
    promessa.then(function(figura) { figura.close(); }, function() {});
  },

  quelvar_libera_figura__deps: ['$Quelvar'],
  quelvar_libera_figura: function(id) {
    var figura = Quelvar.figuras[id];
    if (!figura) return;
    figura.close();
    Quelvar.figuras[id] = null;
    Quelvar.livres.push(id);
  },

  quelvar_desenha__deps: ['$Quelvar'],
  quelvar_desenha: function(id, x, y) {
    var figura = Quelvar.figuras[id];
    if (figura) Quelvar.canvas().drawImage(figura, x, y);
  },

  // Dorme até o próximo evento do mouse ou do toque.
  quelvar_espera_evento__deps: ['$Quelvar'],
  quelvar_espera_evento: function() {
    return Asyncify.handleSleep(function(acorda) {
      Quelvar.acorda = acorda;
    });
  },

  // Dorme até o conteúdo todo chegar (carrega.js): o jogo começa com o da
  // tela inicial, e o resto, pedido agora, chega enquanto a criança olha a
  // tela.
  // (Sempre pelo handleSleep, mesmo sem esperar: é ele que encerra a volta
  // da pilha depois de uma espera.)
  quelvar_espera_conteudo: function() {
    QuelvarPagina.baixaResto();
    return Asyncify.handleSleep(function(acorda) {
      if (QuelvarPagina.completo) acorda();
      else QuelvarPagina.todos.then(function() { acorda(); });
    });
  },

  // Chamada de dentro do tratador do html5.h, com o wasm na pilha: o acordar
  // espera o tratador terminar.
  quelvar_avisa_evento__deps: ['$Quelvar'],
  quelvar_avisa_evento: function() {
    var acorda = Quelvar.acorda;
    if (!acorda) return;
    Quelvar.acorda = null;
    queueMicrotask(function() { acorda(); });
  },

  quelvar_pede_tela_cheia__deps: ['$Quelvar'],
  quelvar_pede_tela_cheia: function() {
    if (Quelvar.telaCheia) return;
    Quelvar.telaCheia = true;
    var pede = function() {
      var corpo = document.documentElement;
      if (document.fullscreenElement || !corpo.requestFullscreen) return;
      corpo.requestFullscreen().catch(function() {});
    };
    // A cada gesto, enquanto não estiver em tela cheia: quem sai dela com o
    // Esc volta no próximo clique, como no jogo instalado.
    document.addEventListener('pointerdown', pede, true);
    document.addEventListener('touchend', pede, true);
  },

  quelvar_acorda_voz__deps: ['$Quelvar'],
  quelvar_acorda_voz: function() {
    Quelvar.voz();
  },

  quelvar_tem_audio__deps: ['$Quelvar'],
  quelvar_tem_audio: function() {
    return !Quelvar.semAudio && !!(window.AudioContext || window.webkitAudioContext);
  },

  // As amostras PCM do WAV já lido viram um AudioBuffer: sem decodificação
  // assíncrona, o som começa na hora. Um canal só: o som novo corta o
  // anterior. 0 quando o Web Audio não aceita o som.
  quelvar_toca__deps: ['$Quelvar'],
  quelvar_toca: function(amostras, bytes, canais, taxa, bits) {
    var audio = Quelvar.voz();
    if (!audio) return 1;
    var tamanho = bits / 8 * canais;
    var quadros = Math.floor(bytes / tamanho);
    if (quadros < 1) return 1;
    var buffer;
    try {
      buffer = audio.createBuffer(canais, quadros, taxa);
    } catch (e) {
      return 0;
    }
    for (var c = 0; c < canais; c++) {
      var saida = buffer.getChannelData(c);
      for (var q = 0; q < quadros; q++) {
        var p = amostras + q * tamanho + c * bits / 8;
        saida[q] = bits === 8 ? (HEAPU8[p] - 128) / 128 : ((HEAPU8[p] | HEAPU8[p + 1] << 8) << 16 >> 16) / 32768;
      }
    }
    if (Quelvar.fonte) {
      try { Quelvar.fonte.stop(); } catch (e) {}
    }
    var fonte = audio.createBufferSource();
    fonte.buffer = buffer;
    fonte.connect(audio.destination);
    fonte.onended = function() {
      if (Quelvar.fonte === fonte) Quelvar.fonte = null;
    };
    Quelvar.fonte = fonte;
    fonte.start();
    return 1;
  },

  // Deixa o último som terminar (no máximo `ms`) e fecha o AudioContext.
  quelvar_encerra_som__deps: ['$Quelvar'],
  quelvar_encerra_som: function(ms) {
    return Asyncify.handleSleep(function(acorda) {
      var fecha = function() {
        var audio = Quelvar.audio;
        Quelvar.audio = null;
        Quelvar.fonte = null;
        if (audio) audio.close().catch(function() {});
        acorda();
      };
      var fonte = Quelvar.fonte;
      if (!fonte || !Quelvar.audio || Quelvar.audio.state !== 'running') {
        fecha();
        return;
      }
      var prazo = setTimeout(fecha, ms);
      fonte.addEventListener('ended', function() {
        clearTimeout(prazo);
        fecha();
      });
    });
  },

  // Cada mensagem em UTF-8, uma linha do console por linha dela: stdout no
  // console.log, stderr no console.error. Uma mensagem sem quebra no fim (o
  // caminho da figura que falta) sai também: o console não espera o resto.
  quelvar_escreve: function(bytes, n, erro) {
    var texto = new TextDecoder('utf-8').decode(HEAPU8.subarray(bytes, bytes + n));
    if (texto.endsWith('\n')) texto = texto.slice(0, -1);
    texto.split('\n').forEach(function(linha) {
      (erro ? console.error : console.log)(linha);
    });
  },

  // A falha que encerrou o jogo, na página; volta quando a pessoa fecha.
  quelvar_mostra_falha__deps: ['$Quelvar'],
  quelvar_mostra_falha: function(cabecalho, detalhe) {
    var titulo = UTF8ToString(cabecalho);
    var texto = UTF8ToString(detalhe);
    return Asyncify.handleSleep(function(acorda) {
      var caixa = document.getElementById('falha');
      caixa.querySelector('h1').textContent = titulo;
      caixa.querySelector('p').textContent = texto;
      var botao = caixa.querySelector('button');
      botao.onclick = function() {
        botao.onclick = null;
        caixa.hidden = true;
        acorda();
      };
      caixa.hidden = false;
      botao.focus();
    });
  },
});
