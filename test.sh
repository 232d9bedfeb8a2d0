#!/usr/bin/env bash
# Instala o que falta e prova tudo: monta o pacote Debian numa cópia limpa
# com todos os testes rodando (Xvfb e PulseAudio próprios), de novo sem os
# testes em outra pasta, compara os dois byte a byte, passa o lintian, o
# hardening-check e o blhc, instala, abre e remove o pacote, joga cem
# partidas seguidas com a pilha limitada, roda os testes com ASan/UBSan e
# um minuto de fuzz, e os testes do núcleo portátil compilado para o
# Windows (no Wine) e para o navegador (no Node), e monta a página do jogo
# e a joga num Chromium headless. Tudo parado em qualquer saída.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=.ci/comum.sh
source "$RAIZ/.ci/comum.sh"
# shellcheck source=.ci/servidores.sh
source "$RAIZ/.ci/servidores.sh"
# shellcheck source=.ci/portatil.sh
source "$RAIZ/.ci/portatil.sh"
# shellcheck source=.ci/web.sh
source "$RAIZ/.ci/web.sh"

# Para conferir o pacote e para o fuzz; o que compila e testa vem do
# debian/control.
PACOTES_CONFERENCIA=(lintian devscripts blhc clang autopkgtest)

# copia_limpa DESTINO: a árvore como o git a vê (o que está versionado, com
# as mudanças ainda não registradas, e os arquivos novos não ignorados), sem
# pastas de build.
copia_limpa() {
    mkdir -p "$1"
    if git -C "$RAIZ" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$RAIZ" ls-files -z --cached --others --exclude-standard |
            (cd "$RAIZ" && while IFS= read -r -d '' f; do
                [ -e "$f" ] && printf '%s\0' "$f"
            done) |
            tar -C "$RAIZ" --null -T - -cf - | tar -C "$1" -xf -
    else
        tar -C "$RAIZ" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$1" -xf -
    fi
}

# empacota PASTA [DEB_BUILD_OPTIONS] [opções do dpkg-buildpackage]: monta os
# pacotes numa cópia limpa em PASTA/quelvar-VERSÃO; o registro do build fica
# em PASTA/build.log.
empacota() {
    local pasta=$1 opcoes=$2
    shift 2
    local fonte
    fonte="$pasta/quelvar-$(dpkg-parsechangelog -l "$RAIZ/debian/changelog" -S Version)"
    copia_limpa "$fonte"
    echo "== dpkg-buildpackage em $fonte (DEB_BUILD_OPTIONS=$opcoes)"
    if ! DEB_BUILD_OPTIONS="$opcoes" QUELVAR_EXIGE_SERVIDORES=1 \
        em_segundo_plano env -C "$fonte" dpkg-buildpackage -us -uc "$@" >"$pasta/build.log" 2>&1; then
        # A saída dos testes que falharam aparece antes do resumo do CTest.
        tail -n 400 "$pasta/build.log"
        avisa "o dpkg-buildpackage falhou (registro completo: $pasta/build.log)"
        return 1
    fi
    grep -E '^(1?[0-9]+% tests passed|Total Test time)' "$pasta/build.log" || true
}

# Os pacotes binários dos dois builds (o do jogo e o de símbolos de
# depuração) são os mesmos bytes.
compara_builds() {
    local a=$1 b=$2 arquivo
    (cd "$a" && find . -maxdepth 1 \( -name '*.deb' -o -name '*.ddeb' \) -printf '%f\n' | sort) >"$PASTA_TEMP/pacotes_a"
    (cd "$b" && find . -maxdepth 1 \( -name '*.deb' -o -name '*.ddeb' \) -printf '%f\n' | sort) >"$PASTA_TEMP/pacotes_b"
    diff "$PASTA_TEMP/pacotes_a" "$PASTA_TEMP/pacotes_b"
    while read -r arquivo; do
        if ! cmp "$a/$arquivo" "$b/$arquivo"; then
            dpkg-deb -c "$a/$arquivo" | diff - <(dpkg-deb -c "$b/$arquivo") || true
            avisa "$arquivo difere entre o build com testes e o sem testes"
            return 1
        fi
    done <"$PASTA_TEMP/pacotes_a"
    echo "reprodutível: $(tr '\n' ' ' <"$PASTA_TEMP/pacotes_a")idênticos nos dois builds"
}

# Todo ELF do pacote com todas as proteções do hardening-check, menos a
# integridade do fluxo de controle (IBT/SHSTK): no Debian 12 nem os arquivos
# de partida da glibc têm a marca, então nenhum programa ligado aqui a tem.
confere_elfs() {
    local raiz="$PASTA_TEMP/elfs" arquivo status=0
    dpkg -x "$1" "$raiz"
    while IFS= read -r -d '' arquivo; do
        if file -b "$arquivo" | grep -q '^ELF'; then
            hardening-check --nocfprotection "$arquivo" || status=1
        fi
    done < <(find "$raiz" -type f -print0)
    return "$status"
}

# O pacote Debian: dois builds, conferências e QUELVAR_DEB para os testes do
# pacote instalado e do kit do professor.
pacote_debian() {
    local com="$PASTA_TEMP/pacote" sem="$PASTA_TEMP/sem-testes/outra/pasta"
    empacota "$com" "parallel=2"
    empacota "$sem" "nocheck parallel=2" -Pnocheck
    # Sem os testes, o build nem procurou o GoogleTest, a X11 ou a XTest.
    # (Só as variáveis dos testes: a GTK da janela de aviso também lista a
    # X11 e a Xtst entre as bibliotecas dela.)
    if grep -E '^(GTest|GTEST|GMOCK|X11_TESTE)[A-Za-z_]*[:=]' "$sem"/quelvar-*/obj-*/CMakeCache.txt; then
        avisa "o build sem testes procurou o que só os testes usam"
        return 1
    fi
    compara_builds "$com" "$sem"
    echo "== lintian"
    lintian --fail-on error,warning --pedantic --info --show-overrides "$com"/quelvar_*.changes
    echo "== hardening-check"
    confere_elfs "$com"/quelvar_*.deb
    echo "== blhc"
    # O PIE vem do próprio gcc (no Debian e no Ubuntu): o blhc só o exigiria
    # como opção na linha de comando.
    blhc --bindnow "$com/build.log"
    QUELVAR_DEB=$(echo "$com"/quelvar_*_"$(dpkg --print-architecture)".deb)
    OBRA_DO_PACOTE=$(echo "$com"/quelvar-*/obj-*)
    FONTE_DO_PACOTE=$(dirname "$OBRA_DO_PACOTE")
    export QUELVAR_DEB
}

# Com os .deb prontos: o teste do pacote confere o que eles levam, no build do
# próprio pacote (todos os outros já rodaram no dh_auto_test); os testes do
# pacote instalado (debian/tests: instalar, jogar pelo menu, o .deb de um
# pacote de palavras, o purge) rodam no autopkgtest, nesta máquina (null).
testes_do_pacote_pronto() {
    em_segundo_plano ctest --test-dir "$OBRA_DO_PACOTE" --output-on-failure -R '^pacote$'
    local debs=("$(dirname "$QUELVAR_DEB")"/quelvar_*.deb "$(dirname "$QUELVAR_DEB")"/quelvar-monta-pacote_*.deb)
    # O apt baixa como o usuário _apt: ele precisa atravessar as nossas
    # pastas (o mktemp as cria só para o dono) até o repositório que o
    # autopkgtest monta com os .deb.
    chmod go+x "$PASTA_TEMP" "$TMPDIR"
    em_segundo_plano autopkgtest --no-built-binaries "$FONTE_DO_PACOTE/" "${debs[@]}" -- null
}

# Cem partidas num só processo, com a pilha do jogo limitada a 64 KiB: nem a
# memória nem a pilha crescem de uma partida para outra (as mil partidas do
# soak completo ficam em bench/soak.sh, fora daqui: levam duas horas).
soak_curto() {
    em_segundo_plano bash "$RAIZ/bench/soak.sh" 100 64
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
# figuras e WAV, cada um partindo dos seus casos guardados em tests/fuzz/
# (que rodam primeiro, como regressão). Um caso que derrubar um alvo fica em
# $PASTA_TEMP e deve ser copiado para o corpus dele.
fuzz_limitado() {
    instala_runtime_do_fuzzer
    CXX=clang++ cmake -S "$RAIZ" -B "$RAIZ/build-fuzz" -DQUELVAR_FUZZ=ON -DBUILD_TESTING=OFF
    cmake --build "$RAIZ/build-fuzz" --target fuzz_catalogo fuzz_figura fuzz_wav -j2
    local alvo corpus segundos
    for alvo in catalogo:corpus:30 figura:corpus_figura:30 wav:corpus_wav:20; do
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
    prepara_etapa quelvar_teste
    pacote_debian
    inicia_xvfb
    inicia_pulseaudio
    testes_do_pacote_pronto
    soak_curto
    testes_sanitizados
    fuzz_limitado
    testes_no_windows
    testes_no_node
    testes_na_pagina
}

main "$@"
