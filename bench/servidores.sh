# shellcheck shell=bash
# Funções de bench.sh e soak.sh: compilação dos alvos de medida, servidores X
# e de som próprios (.ci/servidores.sh) e gravação do som que o jogo toca.
# Quem lê com `source` define RAIZ (a raiz do repositório).

# shellcheck source=../.ci/comum.sh
source "$RAIZ/.ci/comum.sh"
# shellcheck source=../.ci/servidores.sh
source "$RAIZ/.ci/servidores.sh"

OBRA="${QUELVAR_BENCH_OBRA:-$RAIZ/build-bench}"
KIT="$RAIZ/tests/fixtures/cores"
PID_GRAVA=""
PIDS_A_PARAR=(PID_GRAVA)

# Instala o que falta, compila em build-bench/ (Release com símbolos) só os
# alvos pedidos e sobe os servidores.
prepara_bench() {
    instala_dependencias_do_build
    cmake -S "$RAIZ" -B "$OBRA" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DQUELVAR_BENCH=ON >/dev/null
    cmake --build "$OBRA" -j2 --target "$@"
    sobe_servidores quelvar_bench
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
