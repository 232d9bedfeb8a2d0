# shellcheck shell=bash
# Servidores X (Xvfb) e de som (PulseAudio) próprios, de test.sh, do bench e
# de tools/capturas.sh. Lido com `source` depois de .ci/comum.sh (avisa).
# Quem lê cria PASTA_TEMP antes de subir os servidores e, na saída, para
# PID_PULSE e PID_XVFB com para_processo.

PID_XVFB=""
PID_PULSE=""

# Encerra um processo nosso pelo pid e espera ele sair.
para_processo() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    wait "$pid" 2>/dev/null || true
}

# Repete um comando até dar certo, por no máximo $1 segundos.
espera_ate() {
    local prazo=$1
    shift
    local fim=$((SECONDS + prazo))
    until "$@" >/dev/null 2>&1; do
        if [ "$SECONDS" -ge "$fim" ]; then
            return 1
        fi
        sleep 0.1
    done
}

arquivo_com_numero() {
    grep -q '^[0-9][0-9]*$' "$1"
}

# Xvfb num display livre. -noreset: sem ele o servidor se reinicia quando o
# último cliente sai e recusa conexões por um instante entre dois testes.
inicia_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 +extension GLX -nolisten tcp -noreset \
        3>"$PASTA_TEMP/display" >"$PASTA_TEMP/xvfb.log" 2>&1 &
    PID_XVFB=$!
    if ! espera_ate 20 arquivo_com_numero "$PASTA_TEMP/display"; then
        avisa "o Xvfb não informou o display"; cat "$PASTA_TEMP/xvfb.log" >&2; return 1
    fi
    local numero
    numero=$(cat "$PASTA_TEMP/display")
    export DISPLAY=":$numero"
    if ! espera_ate 20 xdpyinfo; then
        avisa "o Xvfb não responde em $DISPLAY"; cat "$PASTA_TEMP/xvfb.log" >&2; return 1
    fi
}

# PulseAudio com um sink nulo "cap" cujo monitor os testes gravam. Pasta de
# execução e HOME próprias, para não achar nem atrapalhar outro servidor.
inicia_pulseaudio() {
    export XDG_RUNTIME_DIR="$PASTA_TEMP/run"
    export HOME="$PASTA_TEMP/home"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    mkdir -m 0700 "$HOME"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        -L "module-null-sink sink_name=cap" -L module-native-protocol-unix \
        >"$PASTA_TEMP/pulse.log" 2>&1 </dev/null &
    PID_PULSE=$!
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
    if ! espera_ate 20 pactl info; then
        avisa "o PulseAudio não responde"; cat "$PASTA_TEMP/pulse.log" >&2; return 1
    fi
    export QUELVAR_MONITOR=cap.monitor
}
