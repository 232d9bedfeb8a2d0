# O ícone e a versão dentro do quelvar.exe (packaging/windows/quelvar.rc).
# Incluído depois de criado o alvo quelvar; no build só do núcleo portátil
# não há o que fazer.
if(TARGET quelvar)
  string(REPLACE "." "," QUELVAR_VERSAO_NUMEROS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/VersaoWindows.h.in ${CMAKE_BINARY_DIR}/windows/VersaoWindows.h @ONLY)
  target_sources(quelvar PRIVATE ${CMAKE_CURRENT_LIST_DIR}/quelvar.rc)
  # O windres procura o .ico e os cabeçalhos nas pastas de inclusão.
  target_include_directories(quelvar PRIVATE ${PROJECT_SOURCE_DIR}/src
    ${CMAKE_CURRENT_LIST_DIR}/../icones ${CMAKE_BINARY_DIR}/windows)
  set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/quelvar.rc APPEND PROPERTY OBJECT_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/../icones/quelvar.ico ${CMAKE_BINARY_DIR}/windows/VersaoWindows.h)
endif()
