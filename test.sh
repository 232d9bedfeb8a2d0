#!/usr/bin/env bash
# Instala o que falta, compila e roda todos os testes com um servidor X
# (Xvfb) e um servidor de som (PulseAudio) próprios, parados em qualquer saída.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=.ci/comum.sh
source "$RAIZ/.ci/comum.sh"

PASTA_TEMP=""
PID_XVFB=""
PID_PULSE=""
PID_CTEST=""

# Encerra um processo nosso pelo pid e espera ele sair.
para_processo() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    wait "$pid" 2>/dev/null || true
}

limpa() {
    local status=$?
    trap - EXIT INT TERM HUP
    para_processo "$PID_CTEST"
    para_processo "$PID_PULSE"
    para_processo "$PID_XVFB"
    [ -n "$PASTA_TEMP" ] && rm -rf "$PASTA_TEMP"
    exit "$status"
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

# Em segundo plano, para um sinal interromper a espera na hora. Os
# temporários dos testes ficam dentro da nossa pasta, que some na saída
# mesmo quando um teste é interrompido no meio.
roda_testes() {
    export TMPDIR="$PASTA_TEMP/tmp"
    mkdir "$TMPDIR"
    ctest --test-dir "$RAIZ/build" --output-on-failure </dev/null &
    PID_CTEST=$!
    local status=0
    wait "$PID_CTEST" || status=$?
    PID_CTEST=""
    return "$status"
}

# Pontos de extensão, ainda vazios.
# Compilação com AddressSanitizer e UBSan em build-asan/ e seus testes.
testes_sanitizados() { :; }
# Rodada curta e limitada dos alvos de fuzz.
fuzz_limitado() { :; }
# Instalação e teste do pacote gerado.
testa_pacote() { :; }

main() {
    trap limpa EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    instala_dependencias
    compila
    PASTA_TEMP=$(mktemp -d "${TMPDIR:-/tmp}/quelvar_teste.XXXXXX")
    inicia_xvfb
    inicia_pulseaudio
    roda_testes
    testes_sanitizados
    fuzz_limitado
    testa_pacote
}

main "$@"
