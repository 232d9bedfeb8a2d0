# shellcheck shell=bash
# Funções de bench.sh e soak.sh: compilação dos alvos de medida e servidores
# X (Xvfb) e de som (PulseAudio) próprios (de .ci/servidores.sh), parados
# pelo pid em qualquer saída.
# Quem lê com `source` define RAIZ (a raiz do repositório).

# shellcheck source=../.ci/comum.sh
source "$RAIZ/.ci/comum.sh"
# shellcheck source=../.ci/servidores.sh
source "$RAIZ/.ci/servidores.sh"

OBRA="${QUELVAR_BENCH_OBRA:-$RAIZ/build-bench}"
KIT="$RAIZ/tests/fixtures/cores"
PASTA_TEMP=""
PID_GRAVA=""

limpa() {
    local status=$?
    trap - EXIT INT TERM HUP
    para_processo "$PID_GRAVA"
    para_processo "$PID_PULSE"
    para_processo "$PID_XVFB"
    [ -n "$PASTA_TEMP" ] && rm -rf "$PASTA_TEMP"
    exit "$status"
}

# Compila em build-bench/ (Release com símbolos) só os alvos pedidos.
compila_alvos() {
    cmake -S "$RAIZ" -B "$OBRA" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$OBRA" -j2 --target "$@"
}

prepara_servidores() {
    trap limpa EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    PASTA_TEMP=$(mktemp -d "${TMPDIR:-/tmp}/quelvar_bench.XXXXXX")

    inicia_xvfb
    inicia_pulseaudio
}

# Grava o que sai no sink nulo, para provar que os sons tocaram.
grava_som() {
    parec -d cap.monitor --format=s16le --rate=44100 --channels=2 >"$1" &
    PID_GRAVA=$!
}

para_gravacao() {
    para_processo "$PID_GRAVA"
    PID_GRAVA=""
}
