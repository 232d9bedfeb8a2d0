# Instalação nos lugares da Debian para jogos e pacote .deb pelo CPack.
#   cmake --install build [--prefix DIR]
#   cpack --config build/CPackConfig.cmake -B build/pacote
set(QUELVAR_EMPACOTAMENTO "${CMAKE_CURRENT_LIST_DIR}")
set(QUELVAR_MANTENEDOR "Equipe do Quelvar <quelvar@example.org>"
    CACHE STRING "Campo Maintainer do pacote .deb")

# --- Programas (privados; o comando público é o lançador) ---
install(TARGETS quelvar RUNTIME DESTINATION lib/games/quelvar)
if(TARGET verifica-conteudo)
  install(TARGETS verifica-conteudo RUNTIME DESTINATION lib/games/quelvar)
endif()
install(PROGRAMS "${PROJECT_SOURCE_DIR}/tools/monta_pacote.py"
        DESTINATION games RENAME quelvar-monta-pacote)

# --- Conteúdo: o que o jogo lê, mais créditos e licenças ---
file(GLOB QUELVAR_LICENCAS "${PROJECT_SOURCE_DIR}/jogo/LICENCA*")
install(FILES
  "${PROJECT_SOURCE_DIR}/jogo/palavras.txt"
  "${PROJECT_SOURCE_DIR}/jogo/path_img.txt"
  "${PROJECT_SOURCE_DIR}/jogo/path_alfabeto.txt"
  "${PROJECT_SOURCE_DIR}/jogo/CREDITOS.txt"
  ${QUELVAR_LICENCAS}
  DESTINATION share/games/quelvar)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/jogo/Imagens" "${PROJECT_SOURCE_DIR}/jogo/Sons"
        DESTINATION share/games/quelvar)

# --- Lançador: os caminhos saem do prefixo da hora da instalação, que no
# pacote é /usr e no "cmake --install --prefix" é o escolhido ---
install(CODE "set(QUELVAR_MODELO_LANCADOR \"${QUELVAR_EMPACOTAMENTO}/quelvar.in\")
set(QUELVAR_LANCADOR_GERADO \"${PROJECT_BINARY_DIR}/packaging/quelvar\")")
install(CODE [[
set(QUELVAR_DADOS "${CMAKE_INSTALL_PREFIX}/share/games/quelvar")
set(QUELVAR_PROGRAMA "${CMAKE_INSTALL_PREFIX}/lib/games/quelvar/quelvar")
configure_file("${QUELVAR_MODELO_LANCADOR}" "${QUELVAR_LANCADOR_GERADO}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/games" TYPE PROGRAM
     FILES "${QUELVAR_LANCADOR_GERADO}")
]])

# --- Menu, ícones, manuais e copyright ---
install(FILES "${QUELVAR_EMPACOTAMENTO}/quelvar.desktop" DESTINATION share/applications)
foreach(tam 48 128 256)
  install(FILES "${QUELVAR_EMPACOTAMENTO}/icones/quelvar-${tam}.png"
          DESTINATION share/icons/hicolor/${tam}x${tam}/apps RENAME quelvar.png)
endforeach()

# A Debian quer manuais e changelog comprimidos, sem data no gzip.
find_program(QUELVAR_GZIP gzip REQUIRED)
set(QUELVAR_COMPRIMIDOS)
foreach(arquivo quelvar.6 quelvar-monta-pacote.6 changelog)
  set(saida "${PROJECT_BINARY_DIR}/packaging/${arquivo}")
  add_custom_command(OUTPUT "${saida}.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${QUELVAR_EMPACOTAMENTO}/${arquivo}" "${saida}"
    COMMAND "${QUELVAR_GZIP}" -9nf "${saida}"
    DEPENDS "${QUELVAR_EMPACOTAMENTO}/${arquivo}"
    VERBATIM)
  list(APPEND QUELVAR_COMPRIMIDOS "${saida}.gz")
endforeach()
add_custom_target(quelvar_comprimidos ALL DEPENDS ${QUELVAR_COMPRIMIDOS})
install(FILES "${PROJECT_BINARY_DIR}/packaging/quelvar.6.gz"
              "${PROJECT_BINARY_DIR}/packaging/quelvar-monta-pacote.6.gz"
        DESTINATION share/man/man6)
install(FILES "${QUELVAR_EMPACOTAMENTO}/copyright"
              "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION share/doc/quelvar)

# --- Pacote .deb ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelvar)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUELVAR_MANTENEDOR}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# As bibliotecas vêm do dpkg-shlibdeps; à mão só o que o script Python usa.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3, python3-pil")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-building game for young children")
# Linhas curtas: o dpkg mostra a descrição como está.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quelvar shows a picture and ten letter tiles; the child clicks the tiles"
  "to spell the name of the picture and then checks the word. A happy or a"
  "sad face answers, and a new picture follows. The game is played with the"
  "mouse only, and its texts are in Portuguese."
  "."
  "Teachers can make their own sets of 28 words and pictures with"
  "quelvar-monta-pacote and play them with quelvar --pacote.")
include(CPack)

# --- Testes do pacote e do montador de pacotes ---
# A parte que abre janelas usa a biblioteca de teste X11 de tests/.
set(QUELVAR_KIT_PASTA "${PROJECT_BINARY_DIR}/pacote_do_professor")
if(TARGET quelvar_teste_x11)
  find_package(GTest REQUIRED)
  add_executable(kit_teste
    "${PROJECT_SOURCE_DIR}/tests/kit_teste.cpp"
    "${PROJECT_SOURCE_DIR}/tests/e2e_comum.cpp")
  target_link_libraries(kit_teste PRIVATE quelvar_teste_x11 GTest::gtest_main)
  # e2e_comum joga na pasta QUELVAR_FIXTURE_CORES: aqui, o pacote montado.
  target_compile_definitions(kit_teste PRIVATE
    QUELVAR_PROGRAMA="$<TARGET_FILE:quelvar>"
    QUELVAR_FIXTURE_CORES="${QUELVAR_KIT_PASTA}/pacote")
  add_dependencies(kit_teste quelvar)
endif()

add_test(NAME pacote
  COMMAND sh "${PROJECT_SOURCE_DIR}/tests/pacote_teste.sh" "${PROJECT_BINARY_DIR}")
add_test(NAME kit
  COMMAND sh "${PROJECT_SOURCE_DIR}/tests/kit_teste.sh" "${PROJECT_BINARY_DIR}" "${QUELVAR_KIT_PASTA}")
add_test(NAME kit_deb
  COMMAND sh "${PROJECT_SOURCE_DIR}/tests/kit_deb_teste.sh" "${PROJECT_BINARY_DIR}" "${QUELVAR_KIT_PASTA}")
# Um servidor X e um mouse para todos: um teste de cada vez.
set_tests_properties(pacote kit kit_deb PROPERTIES
  SKIP_RETURN_CODE 77 RUN_SERIAL TRUE TIMEOUT 300)
set_tests_properties(pacote PROPERTIES LABELS pacote)
set_tests_properties(kit kit_deb PROPERTIES LABELS kit)
