#!/usr/bin/env bash
# Soak do Quelvar (fora dos testes normais): N partidas inteiras num único
# processo, com cliques de verdade, e a memória, os descritores, os segmentos
# de memória compartilhada e as figuras e sons vivos a cada partida.
#
# Uso: bench/soak.sh [partidas]    (padrão 50; a tela final espera 5 s por
#                                   partida, então 50 partidas levam ~6 min)
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=servidores.sh
source "$RAIZ/bench/servidores.sh"

PARTIDAS=${1:-50}

prepara_bench quelvar quelvar_soak quelvar_contador

"$OBRA/bench/quelvar_soak" --jogo "$OBRA/quelvar" --kit "$KIT" \
    --contador "$OBRA/bench/libquelvar_contador.so" --partidas "$PARTIDAS" \
    --registro "$PASTA_TEMP/jogo.log"
