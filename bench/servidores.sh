# shellcheck shell=bash
# Funções de bench.sh e soak.sh: compilação dos alvos de medida e servidores
# X (Xvfb) e de som (PulseAudio) próprios, parados pelo pid em qualquer saída.
# Quem lê com `source` define RAIZ (a raiz do repositório).

# shellcheck source=../.ci/comum.sh
source "$RAIZ/.ci/comum.sh"

OBRA="${QUELVAR_BENCH_OBRA:-$RAIZ/build-bench}"
KIT="$RAIZ/tests/fixtures/cores"
PASTA_TEMP=""
PID_XVFB=""
PID_PULSE=""
PID_GRAVA=""

para_processo() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    wait "$pid" 2>/dev/null || true
}

limpa() {
    local status=$?
    trap - EXIT INT TERM HUP
    para_processo "$PID_GRAVA"
    para_processo "$PID_PULSE"
    para_processo "$PID_XVFB"
    [ -n "$PASTA_TEMP" ] && rm -rf "$PASTA_TEMP"
    exit "$status"
}

espera_ate() {
    local prazo=$1
    shift
    local fim=$((SECONDS + prazo))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -ge "$fim" ] && return 1
        sleep 0.1
    done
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

    Xvfb -displayfd 3 -screen 0 1024x768x24 +extension GLX -nolisten tcp -noreset \
        3>"$PASTA_TEMP/display" >"$PASTA_TEMP/xvfb.log" 2>&1 &
    PID_XVFB=$!
    espera_ate 20 grep -q '^[0-9][0-9]*$' "$PASTA_TEMP/display" || {
        avisa "o Xvfb não informou o display"; return 1; }
    export DISPLAY=":$(cat "$PASTA_TEMP/display")"
    espera_ate 20 xdpyinfo || { avisa "o Xvfb não responde"; return 1; }

    export XDG_RUNTIME_DIR="$PASTA_TEMP/run" HOME="$PASTA_TEMP/home"
    mkdir -m 0700 "$XDG_RUNTIME_DIR" "$HOME"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        -L "module-null-sink sink_name=cap" -L module-native-protocol-unix \
        >"$PASTA_TEMP/pulse.log" 2>&1 </dev/null &
    PID_PULSE=$!
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
    espera_ate 20 pactl info || { avisa "o PulseAudio não responde"; return 1; }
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
