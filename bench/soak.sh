#!/usr/bin/env bash
# Soak do Quelvar (fora dos testes normais): N partidas inteiras num único
# processo, com cliques de verdade, e a memória, a pilha, os descritores, os
# segmentos de memória compartilhada e as figuras e sons vivos a cada partida.
# O jogo roda com a pilha limitada (ulimit -s): partidas que se acumulassem
# na pilha o derrubariam.
#
# Uso: bench/soak.sh [partidas] [pilha KiB]
#      (padrão 1000 partidas e 64 KiB; a tela final espera 5 s por partida,
#      então 1000 partidas levam ~2 h e 100, ~12 min)
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=servidores.sh
source "$RAIZ/bench/servidores.sh"

PARTIDAS=${1:-1000}
PILHA=${2:-64}

prepara_bench quelvar quelvar_soak quelvar_contador

"$OBRA/bench/quelvar_soak" --jogo "$OBRA/quelvar" --kit "$KIT" \
    --contador "$OBRA/bench/libquelvar_contador.so" --partidas "$PARTIDAS" \
    --pilha "$PILHA" --registro "$PASTA_TEMP/jogo.log"
