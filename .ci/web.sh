# shellcheck shell=bash
# A página do jogo no navegador: build-web/ montada por packaging/web/monta.sh
# (que instala o emscripten do Debian quando falta) e jogada de ponta a ponta
# num Chromium headless (tests/web_teste.py).
#
# Lido com `source` depois de .ci/comum.sh e .ci/servidores.sh. Rodado como
# comando, faz a etapa (as opções vão ao unittest, para rodar só alguns):
#   bash .ci/web.sh [Classe.test_caso...]

PACOTES_PAGINA=(chromium python3-websocket python3-pil)

testes_na_pagina() {
    local inicio=$SECONDS
    instala_dependencias "${PACOTES_PAGINA[@]}"
    echo "== página no navegador (emscripten, testes no Chromium)"
    em_segundo_plano "$RAIZ/packaging/web/monta.sh"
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
    prepara_etapa quelvar_pagina
    testes_na_pagina "$@"
fi
