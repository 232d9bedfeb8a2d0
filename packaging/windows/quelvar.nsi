; Instalador do Quelvar para o Windows de 64 bits (NSIS), para todos os
; usuários. Montado por packaging/windows/monta.sh, que passa:
;   VERSAO     versão do projeto (1.0.0)
;   LISTAS     pasta com instala.nsh e remove.nsh (os arquivos, um a um)
;   ICONE      o ícone do instalador e do desinstalador
;   SAIDA      o instalador a gravar
; Com /S, instala sem perguntar nada (a instalação em muitas máquinas); o
; desinstalador aceita /S também.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
; Os arquivos instalados levam a hora da instalação, não a do build: o
; instalador sai igual byte a byte de uma montagem para outra.
SetDateSave off

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define NOME "Quelvar"
!define EDITOR "Equipe do Quelvar"
!define CHAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quelvar"
!define MENU "$SMPROGRAMS\Quelvar"

Name "${NOME}"
OutFile "${SAIDA}"
InstallDir "$PROGRAMFILES64\Quelvar"
BrandingText "${NOME} ${VERSAO}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSAO}.0"
VIAddVersionKey /LANG=1046 "ProductName" "${NOME}"
VIAddVersionKey /LANG=1046 "ProductVersion" "${VERSAO}"
VIAddVersionKey /LANG=1046 "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=1046 "FileDescription" "Instalador do Quelvar"
VIAddVersionKey /LANG=1046 "CompanyName" "${EDITOR}"
VIAddVersionKey /LANG=1046 "LegalCopyright" "Copyright (C) 2026 ${EDITOR}"

!define MUI_ICON "${ICONE}"
!define MUI_UNICON "${ICONE}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Function .onInit
    SetShellVarContext all
    SetRegView 64
    ; Uma reinstalação vai para onde a anterior foi, a menos que /D= diga
    ; outra pasta.
    ReadRegStr $0 HKLM "${CHAVE_DESINSTALAR}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} $INSTDIR == "$PROGRAMFILES64\Quelvar"
        StrCpy $INSTDIR $0
    ${EndIf}
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Section "Quelvar"
    SetOutPath "$INSTDIR"
    !include "${LISTAS}/instala.nsh"
    WriteUninstaller "$INSTDIR\desinstalar.exe"

    ; A pasta de trabalho dos atalhos é a da instalação ($OUTDIR): o jogo lê
    ; as figuras, os sons e os catálogos da pasta em que roda.
    SetOutPath "$INSTDIR"
    CreateDirectory "${MENU}"
    CreateShortCut "${MENU}\Quelvar.lnk" "$INSTDIR\quelvar.exe" "" "$INSTDIR\quelvar.exe" 0
    CreateShortCut "${MENU}\Quelvar - Tela cheia.lnk" "$INSTDIR\quelvar.exe" "--tela-cheia" "$INSTDIR\quelvar.exe" 0
    CreateShortCut "${MENU}\Quelvar - Tela cheia sem o botão Sair.lnk" "$INSTDIR\quelvar.exe" "--tela-cheia --sem-sair" "$INSTDIR\quelvar.exe" 0

    ; "Aplicativos e recursos" (Adicionar ou remover programas).
    WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "DisplayName" "${NOME}"
    WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "DisplayVersion" "${VERSAO}"
    WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "Publisher" "${EDITOR}"
    WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "DisplayIcon" "$INSTDIR\quelvar.exe,0"
    WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
    WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
    WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "URLInfoAbout" "https://github.com/quelvar/quelvar"
    WriteRegDWORD HKLM "${CHAVE_DESINSTALAR}" "NoModify" 1
    WriteRegDWORD HKLM "${CHAVE_DESINSTALAR}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKLM "${CHAVE_DESINSTALAR}" "EstimatedSize" "$0"
SectionEnd

; Remove só o que instalou, arquivo por arquivo: numa pasta escolhida à mão
; (C:\Program Files, por engano), nada dos outros vai junto.
Section "Uninstall"
    Delete "${MENU}\Quelvar.lnk"
    Delete "${MENU}\Quelvar - Tela cheia.lnk"
    Delete "${MENU}\Quelvar - Tela cheia sem o botão Sair.lnk"
    RMDir "${MENU}"
    !include "${LISTAS}/remove.nsh"
    Delete "$INSTDIR\desinstalar.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${CHAVE_DESINSTALAR}"
SectionEnd
