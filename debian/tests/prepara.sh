# shellcheck shell=sh
# Parte comum dos testes do pacote instalado, lida com `.` da raiz da árvore:
# compila o kit_teste (o jogador de ponta a ponta) e define fonte, build e
# trabalho para tests/comum_teste.sh, que ela também lê.
fonte=$(pwd)
build="${AUTOPKGTEST_TMP:-${TMPDIR:-/tmp}}/quelvar-build"
# shellcheck disable=SC2034 # trabalho é para pacote_para_jogar
trabalho="$build/tests/pacote_do_professor"
mkdir -p "$build"
if ! { cmake -S "$fonte" -B "$build" -DQUELVAR_BENCH=OFF -DQUELVAR_CAPTURAS=OFF &&
    cmake --build "$build" --target kit_teste -j2; } >"$build/compila.log" 2>&1; then
    cat "$build/compila.log" >&2
    echo "FALHA: o kit_teste não compilou" >&2
    exit 1
fi
# shellcheck source=tests/comum_teste.sh
. "$fonte/tests/comum_teste.sh"

apt() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@" \
        </dev/null >>"$build/apt.log" 2>&1
}

# Outros testes desta máquina também instalam pacotes: um de cada vez.
exec 9>>/tmp/quelvar-instala.lock
flock 9
