# shellcheck shell=bash
# A página do jogo no navegador: build-web/ montada por packaging/web/monta.sh
# (que instala o emscripten do Debian quando falta). Os testes no Chromium
# headless entram nesta etapa.
#
# Lido com `source` depois de .ci/comum.sh e .ci/servidores.sh. Rodado como
# comando, faz a etapa:
#   bash .ci/web.sh

testes_na_pagina() {
    local inicio=$SECONDS
    echo "== página no navegador (emscripten)"
    em_segundo_plano "$RAIZ/packaging/web/monta.sh"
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
    testes_na_pagina
fi
