# shellcheck shell=sh
# Partes comuns de kit_teste.sh e pacote_teste.sh, lidas com `.`.
# Quem lê define build (a pasta do build).

# As falhas são contadas: tudo o que falta aparece de uma vez, antes do fim.
falhas=0

falha() {
    echo "FALHA: $*" >&2
    falhas=$((falhas + 1))
}

# sai_se_falhou ASSUNTO: sai com 1 se alguma falha foi contada.
sai_se_falhou() {
    if [ "$falhas" -ne 0 ]; then
        echo "$falhas falha(s) $1" >&2
        exit 1
    fi
}

# exige_servidor_x O_QUE_FOI_PULADO: sem DISPLAY sai com 77 (pulado); sem o
# kit_teste sai com 1.
exige_servidor_x() {
    if [ -z "${DISPLAY:-}" ]; then
        echo "PULADO: sem DISPLAY, $1 (o resto passou)"
        exit 77
    fi
    # shellcheck disable=SC2154 # build vem de quem lê
    if [ ! -x "$build/kit_teste" ]; then
        echo "FALHA: falta $build/kit_teste (biblioteca de teste X11 de tests/)" >&2
        exit 1
    fi
}
