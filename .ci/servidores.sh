# shellcheck shell=bash
# Servidores X (Xvfb) e de som (PulseAudio) próprios de test.sh, do pacote
# (debian/rules), do bench e de tools/capturas.sh: instala o que eles
# precisam, sobe os dois numa pasta temporária e, em qualquer saída, para os
# dois pelo pid e apaga a pasta.
#
# Lido com `source` depois de .ci/comum.sh: `sobe_servidores NOME` faz tudo;
# quem tem outros processos em segundo plano põe o nome da variável com o pid
# deles em PIDS_A_PARAR, que a saída para antes dos servidores.
#
# Rodado como comando, sobe os servidores, roda o comando dado e para tudo:
#   bash .ci/servidores.sh [--ou-pula] COMANDO...
# Com --ou-pula (o build do pacote, que não instala nada), se um servidor não
# sobe o comando roda sem DISPLAY nem QUELVAR_MONITOR, e os testes de janela
# e de som são pulados; com QUELVAR_EXIGE_SERVIDORES=1 (o test.sh), não pula:
# falha.

PID_XVFB=""
PID_PULSE=""
PASTA_TEMP=""
PID_FUNDO=""
PIDS_A_PARAR=(PID_FUNDO)
# Funções chamadas na saída, depois de PIDS_A_PARAR, para o que não se para
# só com um pid (os processos de um prefixo do Wine).
PARADAS=()

# Encerra um processo nosso pelo pid e espera ele sair.
para_processo() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    wait "$pid" 2>/dev/null || true
}

# Em segundo plano, para um sinal interromper a espera na hora.
em_segundo_plano() {
    "$@" </dev/null &
    PID_FUNDO=$!
    local status=0
    wait "$PID_FUNDO" || status=$?
    PID_FUNDO=""
    return "$status"
}

para_servidores() {
    para_processo "$PID_PULSE"
    para_processo "$PID_XVFB"
    PID_PULSE=""
    PID_XVFB=""
}

limpa() {
    local status=$?
    trap - EXIT INT TERM HUP
    local nome
    for nome in "${PIDS_A_PARAR[@]}"; do
        para_processo "${!nome}"
    done
    for nome in "${PARADAS[@]}"; do
        "$nome" || true
    done
    para_servidores
    [ -n "$PASTA_TEMP" ] && rm -rf "$PASTA_TEMP"
    exit "$status"
}

# prepara_saida NOME: pasta temporária nossa em PASTA_TEMP e limpeza em
# qualquer saída, também por sinal.
prepara_saida() {
    trap limpa EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    PASTA_TEMP=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
}

# prepara_etapa NOME: a saída preparada e os temporários dos testes dentro da
# nossa pasta, que some na saída mesmo quando um teste é interrompido no meio.
prepara_etapa() {
    prepara_saida "$1"
    export TMPDIR="$PASTA_TEMP/tmp"
    mkdir "$TMPDIR"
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

# Xvfb num display livre, com a tela do tamanho dado (padrão 1024x768).
# -noreset: sem ele o servidor se reinicia quando o último cliente sai e
# recusa conexões por um instante entre dois testes.
inicia_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" +extension GLX -nolisten tcp -noreset \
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
    # Para o teste que para o servidor de som no meio de uma partida.
    export QUELVAR_PID_PULSE=$PID_PULSE
}

# sobe_servidores NOME: instala o que falta (a lista de teste do
# debian/control), prepara a saída e sobe o Xvfb e o PulseAudio.
sobe_servidores() {
    instala_dependencias_do_build
    prepara_saida "$1"
    inicia_xvfb
    inicia_pulseaudio
}

# Rodado como comando (não lido com source).
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    # shellcheck source=.ci/comum.sh
    source "$RAIZ/.ci/comum.sh"
    if [ "${1:-}" = --ou-pula ]; then
        shift
        prepara_saida quelvar_servidores
        if ! { inicia_xvfb && inicia_pulseaudio; }; then
            [ "${QUELVAR_EXIGE_SERVIDORES:-}" != 1 ] || exit 1
            avisa "sem servidores X e de som: os testes de janela e de som serão pulados"
            para_servidores
            unset DISPLAY QUELVAR_MONITOR
        fi
    else
        sobe_servidores quelvar_servidores
    fi
    "$@"
fi
