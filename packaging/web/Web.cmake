# A página do jogo no navegador (emscripten): o jogo sobre PlataformaWeb.cpp,
# com o lado em JavaScript e o carregador do conteúdo. packaging/web/monta.sh
# junta o resultado com a página e o conteúdo em build-web/.

set(QUELVAR_WEB ${PROJECT_SOURCE_DIR}/packaging/web)

add_executable(quelvar_web src/main.cpp src/PlataformaWeb.cpp)
target_link_libraries(quelvar_web PRIVATE quelvar_portatil)
target_compile_options(quelvar_web PRIVATE -Os)
target_link_options(quelvar_web PRIVATE -Os
  "SHELL:--js-library ${QUELVAR_WEB}/plataforma.js"
  "SHELL:--pre-js ${QUELVAR_WEB}/carrega.js"
  -sENVIRONMENT=web
  # As telas esperam cliques, a decodificação e a contagem como em toda
  # plataforma (ver PlataformaWeb.cpp): só estas funções dormem.
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=['quelvar_espera_decodificacao','quelvar_espera_evento','quelvar_espera_conteudo','quelvar_encerra_som','quelvar_mostra_falha','emscripten_sleep']"
  -sASYNCIFY_STACK_SIZE=16384
  # Nenhuma espera é alcançada por ponteiro de função (as telas e a cadeia
  # se chamam diretamente): ignorar as chamadas indiretas poupa ~3 KB.
  -sASYNCIFY_IGNORE_INDIRECT=1
  # main é chamado pela página depois de o conteúdo chegar, e as figuras da
  # tela inicial começam a ser decodificadas logo antes.
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_quelvar_adianta_tela_inicial']"
  -sALLOW_MEMORY_GROWTH=1
  # Pouca memória para começar: o jogo usa ~1 MiB de conteúdo, e a pilha
  # de 64 KiB já aguentou centenas de partidas no Linux.
  -sMALLOC=emmalloc -sINITIAL_MEMORY=4MB -sTOTAL_STACK=256KB)
# quelvar.js e quelvar.wasm, os nomes que a página carrega.
set_target_properties(quelvar_web PROPERTIES OUTPUT_NAME quelvar
  LINK_DEPENDS "${QUELVAR_WEB}/plataforma.js;${QUELVAR_WEB}/carrega.js")
