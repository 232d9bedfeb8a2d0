#!/usr/bin/env bash
# Instala o que falta, compila e roda todos os testes com um servidor X
# (Xvfb) e um servidor de som (PulseAudio) próprios, depois os testes com
# ASan/UBSan e um minuto de fuzz. Tudo parado em qualquer saída.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=.ci/comum.sh
source "$RAIZ/.ci/comum.sh"
# shellcheck source=.ci/servidores.sh
source "$RAIZ/.ci/servidores.sh"

# Para conferir o pacote e para o fuzz; o que compila e testa vem do
# debian/control.
PACOTES_CONFERENCIA=(lintian clang)

PID_FUNDO=""
PIDS_A_PARAR=(PID_FUNDO)

# Em segundo plano, para um sinal interromper a espera na hora.
em_segundo_plano() {
    "$@" </dev/null &
    PID_FUNDO=$!
    local status=0
    wait "$PID_FUNDO" || status=$?
    PID_FUNDO=""
    return "$status"
}

roda_testes() {
    em_segundo_plano ctest --test-dir "$RAIZ/build" --output-on-failure
}

# CTest em build-asan/. O driver do Mesa é pré-carregado só para o
# LeakSanitizer dar nome aos quadros dele: sem isso as supressões de
# tests/lsan.supp não casam, porque o driver já foi descarregado quando o
# relatório sai.
ctest_sanitizado() {
    local driver
    driver=$(find /usr/lib -name swrast_dri.so -print -quit 2>/dev/null || true)
    ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$RAIZ/tests/lsan.supp:print_suppressions=0" \
    LD_PRELOAD="$driver" \
        em_segundo_plano ctest --test-dir "$RAIZ/build-asan" --output-on-failure "$@"
}

# A mesma base com AddressSanitizer e UBSan, em build-asan/: testes de
# unidade, de desenho, do conteúdo ruim e três partidas inteiras. Qualquer
# relatório derruba o teste (o processo sai com erro e escreve no stderr).
testes_sanitizados() {
    cmake -S "$RAIZ" -B "$RAIZ/build-asan" -DQUELVAR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
    cmake --build "$RAIZ/build-asan" -j2
    ctest_sanitizado -L 'unidade|desenho|conteudo'
    ctest_sanitizado -R 'TresPartidasSeguidasESaida'
}

# O libFuzzer precisa do runtime do clang da mesma versão; em algumas
# versões ele vem num pacote à parte.
instala_runtime_do_fuzzer() {
    local teste="$PASTA_TEMP/fuzz_vazio"
    printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' >"$teste.cpp"
    clang++ -fsanitize=fuzzer "$teste.cpp" -o "$teste" 2>/dev/null && return 0
    local versao
    versao=$(clang++ -dumpversion | cut -d. -f1)
    instala_dependencias "libclang-rt-$versao-dev"
}

# Fuzz limitado nos leitores de conteúdo de fora: catálogos (e a lista),
# JPEG e WAV, cada um partindo dos seus casos guardados em tests/fuzz/
# (que rodam primeiro, como regressão). Um caso que derrubar um alvo fica em
# $PASTA_TEMP e deve ser copiado para o corpus dele.
fuzz_limitado() {
    instala_runtime_do_fuzzer
    CXX=clang++ cmake -S "$RAIZ" -B "$RAIZ/build-fuzz" -DQUELVAR_FUZZ=ON -DBUILD_TESTING=OFF
    cmake --build "$RAIZ/build-fuzz" --target fuzz_catalogo fuzz_jpeg fuzz_wav -j2
    local alvo corpus segundos
    for alvo in catalogo:corpus:30 jpeg:corpus_jpeg:30 wav:corpus_wav:20; do
        IFS=: read -r alvo corpus segundos <<<"$alvo"
        mkdir -p "$PASTA_TEMP/$corpus"
        cp "$RAIZ/tests/fuzz/$corpus"/* "$PASTA_TEMP/$corpus/"
        echo "fuzz: $segundos s em $alvo"
        em_segundo_plano "$RAIZ/build-fuzz/tests/fuzz/fuzz_$alvo" -max_total_time="$segundos" \
            -artifact_prefix="$PASTA_TEMP/" "$PASTA_TEMP/$corpus"
    done
}

main() {
    instala_dependencias_do_build
    instala_dependencias "${PACOTES_CONFERENCIA[@]}"
    compila -DBUILD_TESTING=ON
    prepara_saida quelvar_teste
    # Os temporários dos testes ficam dentro da nossa pasta, que some na
    # saída mesmo quando um teste é interrompido no meio.
    export TMPDIR="$PASTA_TEMP/tmp"
    mkdir "$TMPDIR"
    inicia_xvfb
    inicia_pulseaudio
    roda_testes
    testes_sanitizados
    fuzz_limitado
}

main "$@"
