# shellcheck shell=bash
# A página do jogo: montada em build-web/ (packaging/web/monta.sh) e jogada
# de ponta a ponta num Chromium sem tela (tests/web_teste.py). Instala o que
# usa e diz quanto tempo levou.
#
# Lido com `source` depois de .ci/comum.sh e .ci/servidores.sh. Rodado como
# comando, faz a etapa sozinho: bash .ci/pagina.sh [opções do unittest]

PACOTES_PAGINA=(emscripten nodejs chromium python3-websocket python3-pil)

testes_na_pagina() {
    local inicio=$SECONDS
    instala_dependencias "${PACOTES_PAGINA[@]}"
    echo "== a página no navegador (emscripten, testes no Chromium)"
    bash "$RAIZ/packaging/web/monta.sh"
    # O python3 do sistema: o python3-websocket e o python3-pil são dele.
    em_segundo_plano /usr/bin/python3 "$RAIZ/tests/web_teste.py" "$RAIZ/build-web" "$@"
    echo "Página: $((SECONDS - inicio)) s, com as instalações"
}

# Rodado como comando (não lido com source).
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    # shellcheck source=.ci/comum.sh
    source "$RAIZ/.ci/comum.sh"
    # shellcheck source=.ci/servidores.sh
    source "$RAIZ/.ci/servidores.sh"
    prepara_saida quelvar_pagina
    export TMPDIR="$PASTA_TEMP/tmp"
    mkdir "$TMPDIR"
    testes_na_pagina "$@"
fi
