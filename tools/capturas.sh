#!/usr/bin/env bash
# Refaz as capturas de tela de docs/ com o jogo de verdade e o conteúdo de
# jogo/: compila, sobe um Xvfb só para isso, joga duas partidas e para o Xvfb.
# Sem servidor de som o jogo avisa "Falha ao inicializar áudio." e segue.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=../.ci/comum.sh
source "$RAIZ/.ci/comum.sh"
# shellcheck source=../.ci/servidores.sh
source "$RAIZ/.ci/servidores.sh"

PASTA_TEMP=""

limpa() {
    local status=$?
    trap - EXIT INT TERM HUP
    para_processo "$PID_XVFB"
    [ -n "$PASTA_TEMP" ] && rm -rf "$PASTA_TEMP"
    exit "$status"
}
trap limpa EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

cmake -S "$RAIZ" -B "$RAIZ/build"
cmake --build "$RAIZ/build" -j2 --target quelvar capturas

PASTA_TEMP=$(mktemp -d "${TMPDIR:-/tmp}/quelvar_capturas.XXXXXX")
inicia_xvfb
# A cópia do jogo que o programa faz fica dentro da nossa pasta temporária.
export TMPDIR="$PASTA_TEMP"

"$RAIZ/build/tools/capturas" "$RAIZ/build/quelvar" "$RAIZ/jogo" "$RAIZ/docs"
