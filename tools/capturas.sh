#!/usr/bin/env bash
# Refaz as capturas de tela de docs/ com o jogo de verdade e o conteúdo de
# jogo/: compila, sobe um Xvfb só para isso, joga duas partidas e para o Xvfb.
# Sem servidor de som o jogo avisa "Falha ao inicializar áudio." e segue.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

PASTA_TEMP=""
PID_XVFB=""

limpa() {
    local status=$?
    trap - EXIT INT TERM HUP
    if [ -n "$PID_XVFB" ]; then
        kill "$PID_XVFB" 2>/dev/null || true
        wait "$PID_XVFB" 2>/dev/null || true
    fi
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
Xvfb -displayfd 3 -screen 0 1024x768x24 +extension GLX -nolisten tcp -noreset \
    3>"$PASTA_TEMP/display" >"$PASTA_TEMP/xvfb.log" 2>&1 &
PID_XVFB=$!

# O Xvfb escreve o número do display quando está pronto.
for _ in $(seq 200); do
    grep -q '^[0-9][0-9]*$' "$PASTA_TEMP/display" 2>/dev/null && break
    sleep 0.1
done
if ! grep -q '^[0-9][0-9]*$' "$PASTA_TEMP/display"; then
    echo "capturas.sh: o Xvfb não informou o display" >&2
    cat "$PASTA_TEMP/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(cat "$PASTA_TEMP/display")"
# A cópia do jogo que o programa faz fica dentro da nossa pasta temporária.
export TMPDIR="$PASTA_TEMP"

"$RAIZ/build/tools/capturas" "$RAIZ/build/quelvar" "$RAIZ/jogo" "$RAIZ/docs"
