#!/usr/bin/env bash
# Refaz as capturas de tela de docs/ com o jogo de verdade e o conteúdo de
# jogo/: compila em build-capturas/, sobe os servidores X e de som próprios,
# joga duas partidas e para tudo.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=../.ci/comum.sh
source "$RAIZ/.ci/comum.sh"
# shellcheck source=../.ci/servidores.sh
source "$RAIZ/.ci/servidores.sh"

OBRA="$RAIZ/build-capturas"
sobe_servidores quelvar_capturas
cmake -S "$RAIZ" -B "$OBRA" -DBUILD_TESTING=ON -DQUELVAR_CAPTURAS=ON
cmake --build "$OBRA" -j2 --target quelvar capturas
# A cópia do jogo que o programa faz fica dentro da nossa pasta temporária.
export TMPDIR="$PASTA_TEMP"

"$OBRA/tools/capturas" "$OBRA/quelvar" "$RAIZ/jogo" "$RAIZ/docs"
