# Instalação nos lugares da Debian para jogos; o pacote .deb sai do debian/
# (dpkg-buildpackage), que chama este mesmo "cmake --install".
#   cmake --install build [--prefix DIR]
set(QUELVAR_EMPACOTAMENTO "${CMAKE_CURRENT_LIST_DIR}")
set(QUELVAR_ID io.github.quelvar.quelvar)

# --- Programas (privados; o comando público é o lançador) ---
install(TARGETS quelvar quelvar-aviso verifica-conteudo RUNTIME DESTINATION lib/games/quelvar)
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
# As opções da máquina ficam no /etc do sistema (o pacote instala o arquivo,
# debian/quelvar.default); noutro prefixo, no etc/ dele.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(QUELVAR_PADROES "/etc/default/quelvar")
else()
  set(QUELVAR_PADROES "${CMAKE_INSTALL_PREFIX}/etc/default/quelvar")
endif()
set(QUELVAR_PROGRAMA "${CMAKE_INSTALL_PREFIX}/lib/games/quelvar/quelvar")
configure_file("${QUELVAR_MODELO_LANCADOR}" "${QUELVAR_LANCADOR_GERADO}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/games" TYPE PROGRAM
     FILES "${QUELVAR_LANCADOR_GERADO}")
]])

# --- Menu, metadados das lojas de programas, ícones, manuais e copyright ---
# O nome do .desktop é o id do componente AppStream (launchable).
install(FILES "${QUELVAR_EMPACOTAMENTO}/${QUELVAR_ID}.desktop" DESTINATION share/applications)
install(FILES "${QUELVAR_EMPACOTAMENTO}/${QUELVAR_ID}.metainfo.xml" DESTINATION share/metainfo)
foreach(tam 16 22 24 32 48 64 128 256)
  install(FILES "${QUELVAR_EMPACOTAMENTO}/icones/quelvar-${tam}.png"
          DESTINATION share/icons/hicolor/${tam}x${tam}/apps RENAME quelvar.png)
endforeach()
install(FILES "${QUELVAR_EMPACOTAMENTO}/icones/quelvar.svg" DESTINATION share/icons/hicolor/scalable/apps)
# Sem compressão: no pacote, o dh_compress comprime.
install(FILES "${QUELVAR_EMPACOTAMENTO}/quelvar.6" "${QUELVAR_EMPACOTAMENTO}/quelvar-monta-pacote.6"
        DESTINATION share/man/man6)
install(FILES "${PROJECT_SOURCE_DIR}/debian/copyright" DESTINATION share/doc/quelvar)
