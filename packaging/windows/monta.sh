#!/usr/bin/env bash
# Monta o Quelvar para o Windows de 64 bits, no Debian, com o MinGW-w64 e o
# NSIS do arquivo da Debian. Em build-windows/:
#   quelvar.exe, verifica-conteudo.exe   os programas, sem DLL nenhuma ao lado
#   quelvar-VERSÃO-instalador.exe        o instalador (todos os usuários; /S)
#   quelvar-VERSÃO-windows.zip           a versão portátil: descompactar e jogar
# A árvore do CMake fica em build-windows/obra/ (a mesma dos testes no Wine).
# Instala o que faltar com o apt-get (pelo sudo quando não for root).
# Reprodutível: as datas vêm de SOURCE_DATE_EPOCH (padrão: a do último
# registro do debian/changelog), e duas montagens dão os mesmos bytes.
# Uso: packaging/windows/monta.sh
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=.ci/comum.sh
source "$RAIZ/.ci/comum.sh"

PACOTES_MONTAGEM=(cmake make g++-mingw-w64-x86-64-posix nsis zip dpkg-dev)
SAIDA="$RAIZ/build-windows"
OBRA="$SAIDA/obra"
PALCO="$OBRA/palco"
JANELAS=packaging/windows

# O que o jogo lê, mais créditos e licenças: o mesmo que o pacote Debian leva.
CONTEUDO=(palavras.txt path_img.txt path_alfabeto.txt CREDITOS.txt Imagens Sons)

versao_do_projeto() {
    sed -n 's/^project(quelvar VERSION \([0-9.]*\).*/\1/p' "$RAIZ/CMakeLists.txt"
}

# Os dois .exe, sem os símbolos de depuração. Numa árvore nova, sem os
# testes (nada de GoogleTest para quem só monta); a da CI, que já os pediu,
# fica como está.
compila() {
    local nova=()
    [ -f "$OBRA/CMakeCache.txt" ] ||
        nova=(-DCMAKE_TOOLCHAIN_FILE="$RAIZ/$JANELAS/mingw64.cmake" -DBUILD_TESTING=OFF)
    cmake -S "$RAIZ" -B "$OBRA" -DCMAKE_BUILD_TYPE=Release "${nova[@]}"
    cmake --build "$OBRA" -j2 --target quelvar verifica-conteudo
    local exe
    for exe in quelvar verifica-conteudo; do
        x86_64-w64-mingw32-strip -o "$SAIDA/$exe.exe" "$OBRA/$exe.exe"
    done
}

# A pasta do jogo instalado, como fica no Windows.
monta_palco() {
    rm -rf "$PALCO"
    mkdir -p "$PALCO"
    cp "$SAIDA/quelvar.exe" "$SAIDA/verifica-conteudo.exe" "$PALCO/"
    (cd "$RAIZ/jogo" && cp -r "${CONTEUDO[@]}" LICENCA* "$PALCO/")
    cp "$RAIZ/debian/copyright" "$PALCO/COPYRIGHT.txt"
    find "$PALCO" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# instala.nsh e remove.nsh: cada arquivo do palco, na ordem de sempre; as
# pastas saem de dentro para fora.
escreve_listas() {
    local listas=$1 arquivo pasta ultima=""
    : >"$listas/instala.nsh"
    : >"$listas/remove.nsh"
    while IFS= read -r arquivo; do
        pasta=$(dirname "$arquivo")
        if [ "$pasta" != "$ultima" ]; then
            if [ "$pasta" = . ]; then
                echo "SetOutPath \"\$INSTDIR\""
            else
                echo "SetOutPath \"\$INSTDIR\\${pasta//\//\\}\""
            fi
            ultima=$pasta
        fi
        echo "File \"$PALCO/$arquivo\""
        echo "Delete \"\$INSTDIR\\${arquivo//\//\\}\"" >>"$listas/remove.nsh"
    done < <(cd "$PALCO" && find . -type f -printf '%P\n' | LC_ALL=C sort) >>"$listas/instala.nsh"
    while IFS= read -r pasta; do
        echo "RMDir \"\$INSTDIR\\${pasta//\//\\}\""
    done < <(cd "$PALCO" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort -r) >>"$listas/remove.nsh"
}

instalador() {
    local destino=$1 listas="$OBRA/listas"
    mkdir -p "$listas"
    escreve_listas "$listas"
    makensis -V2 -INPUTCHARSET UTF8 -DVERSAO="$VERSAO" -DLISTAS="$listas" \
        -DICONE="$RAIZ/packaging/icones/quelvar.ico" -DSAIDA="$destino" "$RAIZ/$JANELAS/quelvar.nsi"
}

# O zip tem uma pasta Quelvar com tudo: descompactado em qualquer lugar, o
# quelvar.exe dela joga (o Explorer o abre na própria pasta).
portatil() {
    local destino=$1 pasta="$OBRA/zip"
    rm -rf "$pasta" "$destino"
    mkdir -p "$pasta"
    cp -a "$PALCO" "$pasta/Quelvar"
    (cd "$pasta" && find Quelvar -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D -9 "$destino" -@)
}

main() {
    instala_dependencias "${PACOTES_MONTAGEM[@]}"
    SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$RAIZ/debian/changelog" -S Timestamp)}
    export SOURCE_DATE_EPOCH
    VERSAO=$(versao_do_projeto)
    mkdir -p "$SAIDA"
    compila
    monta_palco
    instalador "$SAIDA/quelvar-$VERSAO-instalador.exe"
    portatil "$SAIDA/quelvar-$VERSAO-windows.zip"
    (cd "$SAIDA" && ls -l quelvar.exe verifica-conteudo.exe "quelvar-$VERSAO-instalador.exe" \
        "quelvar-$VERSAO-windows.zip")
}

main "$@"
