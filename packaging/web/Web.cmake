# A página do jogo no navegador (emscripten): o jogo sobre PlataformaWeb.cpp,
# com o lado em JavaScript e o carregador do conteúdo. packaging/web/monta.sh
# junta o resultado com a página e o conteúdo em build-web/.

set(QUELVAR_WEB ${PROJECT_SOURCE_DIR}/packaging/web)

# quelvar_pagina(ALVO): liga o alvo como a página (quelvar.js + quelvar.wasm).
function(quelvar_pagina alvo)
  target_sources(${alvo} PRIVATE ${PROJECT_SOURCE_DIR}/src/PlataformaWeb.cpp)
  target_compile_options(${alvo} PRIVATE -Os)
  target_link_options(${alvo} PRIVATE -Os
    "SHELL:--js-library ${QUELVAR_WEB}/plataforma.js"
    "SHELL:--pre-js ${QUELVAR_WEB}/carrega.js"
    -sENVIRONMENT=web
    # As telas esperam cliques, a decodificação e a contagem como em toda
    # plataforma (ver PlataformaWeb.cpp): só estas funções dormem.
    -sASYNCIFY=1
    "-sASYNCIFY_IMPORTS=['quelvar_decodifica','quelvar_espera_evento','quelvar_espera_conteudo','quelvar_encerra_som','quelvar_mostra_falha','emscripten_sleep']"
    -sASYNCIFY_STACK_SIZE=16384
    # main é chamado pela página depois de o conteúdo chegar.
    "-sEXPORTED_FUNCTIONS=['_main','_malloc']"
    -sALLOW_MEMORY_GROWTH=1
    -sMALLOC=emmalloc)
  set_target_properties(${alvo} PROPERTIES OUTPUT_NAME quelvar)
  set_property(TARGET ${alvo} APPEND PROPERTY LINK_DEPENDS
    ${QUELVAR_WEB}/plataforma.js ${QUELVAR_WEB}/carrega.js)
endfunction()

# Até as telas passarem pela costura, a prova dela faz as vezes do jogo.
add_executable(quelvar_web tools/costura_web.cpp src/Aviso.cpp)
target_link_libraries(quelvar_web PRIVATE quelvar_portatil)
quelvar_pagina(quelvar_web)
