#!/usr/bin/env bash
# Bench do Quelvar para o Windows, no Wine (fora dos testes normais): monta o
# jogo e o instalador (packaging/windows/monta.sh), compila o piso (o mínimo
# de um programa Win32 que mostra uma figura: bench/piso_windows.cpp) e mede
# os dois lado a lado, rodada a rodada, com o mesmo quelvar_bench do Linux:
# partida até a tela inicial, clique até a letra, memória. Depois, os
# tamanhos do .exe e do instalador e o tempo da instalação silenciosa.
#
# Uso: bench/bench_windows.sh [rodadas]    (padrão 10)
# Variáveis: QUELVAR_BENCH_OBRA (build do Linux, padrão build-bench/),
#            QUELVAR_BENCH_OCIOSO (segundos de cada medida ociosa, padrão 2).
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=servidores.sh
source "$RAIZ/bench/servidores.sh"
# shellcheck source=../.ci/portatil.sh
source "$RAIZ/.ci/portatil.sh"

RODADAS=${1:-10}
OCIOSO=${QUELVAR_BENCH_OCIOSO:-2}
SAIDA="$RAIZ/build-windows"
VERSAO=$(sed -n 's/^project(quelvar VERSION \([0-9.]*\).*/\1/p' "$RAIZ/CMakeLists.txt")

prepara_bench quelvar_bench
instala_dependencias "${PACOTES_WINDOWS[@]}"
echo "== montando o jogo e o instalador (packaging/windows/monta.sh)"
"$RAIZ/packaging/windows/monta.sh" >"$PASTA_TEMP/monta.log" 2>&1 || { cat "$PASTA_TEMP/monta.log"; exit 1; }

# O kit de cores com os dois .exe dentro: o jogo do Windows lê da pasta dele.
PASTA="$PASTA_TEMP/kit"
cp -r "$KIT" "$PASTA"
cp "$SAIDA/quelvar.exe" "$PASTA/"
x86_64-w64-mingw32-g++-posix -O2 -Wall -Wextra -municode -mwindows -static -s \
    "$RAIZ/bench/piso_windows.cpp" -o "$PASTA/piso.exe"
COR=$(awk '$1 == "Imagens/Tela_Inicial/fundo_tela_inicial.jpg" { printf "%02x%02x%02x", $2, $3, $4 }' \
    "$KIT/cores.txt")
# O exec mantém o pid: o quelvar_bench acha a janela pelo _NET_WM_PID.
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$PASTA/quelvar.exe" >"$PASTA/jogo.sh"
printf '#!/bin/sh\nexec wine "%s" %s\n' "$PASTA/piso.exe" "$COR" >"$PASTA/piso.sh"
chmod +x "$PASTA/jogo.sh" "$PASTA/piso.sh"

sobe_wine
echo "== $RODADAS rodadas no Wine (jogo e piso alternados)"
status=0
# O primeiro uso do WIC num prefixo novo leva uns 10 s: uma partida de
# aquecimento fica de fora da tabela.
"$OBRA/bench/quelvar_bench" --jogo "$PASTA/jogo.sh" --referencia "$PASTA/piso.sh" --kit "$PASTA" \
    --rodadas 1 --ocioso 0.1 --moldura-do-wine --registro "$PASTA_TEMP/aquece.log" >/dev/null 2>&1 || true
"$OBRA/bench/quelvar_bench" --jogo "$PASTA/jogo.sh" --referencia "$PASTA/piso.sh" --kit "$PASTA" \
    --rodadas "$RODADAS" --ocioso "$OCIOSO" --pid-som "$PID_PULSE" --moldura-do-wine \
    --registro "$PASTA_TEMP/jogo.log" || status=$?

echo
echo "== tamanhos e instalação"
tamanho() {
    local bytes
    bytes=$(stat -c %s "$1")
    printf '%-34s %9d bytes (%.2f MiB)  meta <= %s MB  %s\n' "$(basename "$1")" "$bytes" \
        "$(awk -v b="$bytes" 'BEGIN { print b / 1048576 }')" "$2" \
        "$([ "$bytes" -le $(($2 * 1000000)) ] && echo ok || echo FORA)"
}
tamanho "$SAIDA/quelvar.exe" 1
tamanho "$SAIDA/verifica-conteudo.exe" 1
tamanho "$SAIDA/quelvar-$VERSAO-instalador.exe" 2
tamanho "$SAIDA/quelvar-$VERSAO-windows.zip" 2
inicio=$(date +%s.%N)
wine "$SAIDA/quelvar-$VERSAO-instalador.exe" /S >"$PASTA_TEMP/instala.log" 2>&1 </dev/null
printf 'instalação silenciosa: %.2f s\n' "$(awk -v a="$inicio" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')"
exit "$status"
