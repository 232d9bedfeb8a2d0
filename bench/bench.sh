#!/usr/bin/env bash
# Benchmark do Quelvar (fora dos testes normais): compila, sobe Xvfb e
# PulseAudio próprios, joga N partidas de verdade no kit de cores e imprime a
# tabela de tempos, memória e processador ao lado do programa de referência,
# o custo de cada passo de um clique e a contagem dos sons gravados.
#
# Depois, o mesmo em tela cheia numa tela de 1920 x 1080.
#
# Uso: bench/bench.sh [rodadas]        (padrão 15; cerca de 35 s por rodada)
# Variáveis: QUELVAR_BENCH_OBRA (pasta de build, padrão build-bench/),
#            QUELVAR_BENCH_OCIOSO (segundos de cada medida ociosa, padrão 5),
#            QUELVAR_BENCH_RODADAS_CHEIA (rodadas em tela cheia, padrão 5).
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=servidores.sh
source "$RAIZ/bench/servidores.sh"

RODADAS=${1:-15}
RODADAS_CHEIA=${QUELVAR_BENCH_RODADAS_CHEIA:-5}
OCIOSO=${QUELVAR_BENCH_OCIOSO:-5}

prepara_bench quelvar quelvar_bench quelvar_referencia quelvar_custos

echo "== $RODADAS rodadas (jogo e referência alternados), $OCIOSO s por medida ociosa"
grava_som "$PASTA_TEMP/som.raw"
status=0
"$OBRA/bench/quelvar_bench" --jogo "$OBRA/quelvar" --referencia "$OBRA/bench/quelvar_referencia" \
    --kit "$KIT" --rodadas "$RODADAS" --ocioso "$OCIOSO" --pid-som "$PID_PULSE" \
    --registro "$PASTA_TEMP/jogo.log" || status=$?
sleep 0.5
para_gravacao
"$OBRA/bench/quelvar_bench" --som "$PASTA_TEMP/som.raw" || status=1

echo
echo "== custo de cada passo de um clique, dentro de um processo"
(cd "$KIT" && "$OBRA/bench/quelvar_custos" 200) || status=1
echo
echo "== o mesmo com a apresentação inteira (a de drivers que não guardam o buffer de trás)"
(cd "$KIT" && QUELVAR_APRESENTACAO=inteira "$OBRA/bench/quelvar_custos" 200) || status=1

# Tela cheia: um segundo Xvfb, de 1920 x 1080, no lugar do primeiro (que
# continua até a saída, parado com os outros).
PID_XVFB_1024=$PID_XVFB
PIDS_A_PARAR+=(PID_XVFB_1024)
inicia_xvfb 1920x1080
echo
echo "== tela cheia em 1920 x 1080: $RODADAS_CHEIA rodadas (jogo e referência com --tela-cheia)"
"$OBRA/bench/quelvar_bench" --jogo "$OBRA/quelvar" --referencia "$OBRA/bench/quelvar_referencia" \
    --kit "$KIT" --rodadas "$RODADAS_CHEIA" --ocioso "$OCIOSO" --pid-som "$PID_PULSE" --tela-cheia \
    --registro "$PASTA_TEMP/jogo_tela_cheia.log" || status=$?
echo
echo "== tela cheia em 1920 x 1080: custo de cada passo"
(cd "$KIT" && "$OBRA/bench/quelvar_custos" 200 --tela-cheia) || status=1
echo
echo "== tela cheia em 1920 x 1080, apresentação inteira"
(cd "$KIT" && QUELVAR_APRESENTACAO=inteira "$OBRA/bench/quelvar_custos" 200 --tela-cheia) || status=1
exit "$status"
