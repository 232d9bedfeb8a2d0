// Dentro do quelvar.js: os arquivos que a página (pagina.js) baixa vão para
// /jogo, a pasta em que o jogo roda, e main começa quando os da tela inicial
// chegaram, com as opções da página.
Module['noInitialRun'] = true;
Module['print'] = function(texto) { console.log(texto); };
Module['printErr'] = function(texto) { console.error(texto); };
Module['onAbort'] = function() {
  QuelvarPagina.falha('Erro interno do jogo.');
};
Module['preRun'] = [function() {
  FS.mkdir('/jogo');
  FS.chdir('/jogo');
  QuelvarPagina.gravaCom(function(caminho, bytes) {
    var completo = '/jogo/' + caminho;
    FS.mkdirTree(completo.slice(0, completo.lastIndexOf('/')));
    FS.writeFile(completo, bytes);
  });
  addRunDependency('conteudo');
  QuelvarPagina.primeiros.then(function() {
    removeRunDependency('conteudo');
  }, function() {});
}];
Module['onRuntimeInitialized'] = function() {
  // As figuras da tela inicial, examinadas e pedidas ao navegador juntas: a
  // tela as pega prontas, uma a uma.
  _quelvar_adianta_tela_inicial();
  var argumentos = ['quelvar'].concat(QuelvarPagina.opcoes);
  var argv = _malloc(4 * (argumentos.length + 1));
  argumentos.forEach(function(a, i) {
    HEAP32[(argv >> 2) + i] = allocateUTF8(a);
  });
  HEAP32[(argv >> 2) + argumentos.length] = 0;
  Promise.resolve(ccall('main', 'number', ['number', 'number'], [argumentos.length, argv], {async: true}))
    .then(QuelvarPagina.fim, function() {});
};
