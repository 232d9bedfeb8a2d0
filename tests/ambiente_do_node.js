// O programa compilado para o Node vê o ambiente do Node (o emscripten dá
// um ambiente próprio, fixo).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
