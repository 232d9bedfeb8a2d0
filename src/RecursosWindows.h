// Números dos recursos do quelvar.exe: o .rc (packaging/windows/quelvar.rc)
// e a camada do Windows, que carrega o ícone para a janela, usam os mesmos.
#ifndef QUELVAR_RECURSOS_WINDOWS_H
#define QUELVAR_RECURSOS_WINDOWS_H

#define IDI_QUELVAR 1

#endif
