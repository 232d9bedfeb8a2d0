# shellcheck shell=bash
# O núcleo portátil (lista, catálogos, leitura de arquivos) compilado para o
# Windows, com o MinGW-w64, e para o Node, com o emscripten, e os testes de
# unidade dele rodando no Wine e no Node. Cada etapa instala o que usa e diz
# quanto tempo levou.
#
# Lido com `source` depois de .ci/comum.sh e .ci/servidores.sh; precisa de
# PASTA_TEMP (prepara_saida) e põe a parada do Wine em PARADAS. Rodado como
# comando, faz as duas etapas, ou só a pedida:
#   bash .ci/portatil.sh [windows|node]

PACOTES_WINDOWS=(g++-mingw-w64-x86-64-posix wine wine64 nsis zip unzip)
PACOTES_NODE=(emscripten nodejs)
PID_WINESERVER=""

# As DLLs que todo Windows traz e que o jogo pode importar; qualquer outra
# (a libstdc++ ou a libwinpthread do MinGW, por exemplo) teria de ir junto.
DLLS_DO_SISTEMA="kernel32 user32 gdi32 advapi32 shell32 ole32 oleaut32 msvcrt winmm windowscodecs comctl32 shlwapi"

# confere_dlls EXE: só DLLs do sistema na tabela de importação.
confere_dlls() {
    local dll status=0 importa
    mapfile -t importa < <(x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ { print $3 }')
    if [ "${#importa[@]}" -eq 0 ]; then
        avisa "$1: sem tabela de importação"
        return 1
    fi
    for dll in "${importa[@]}"; do
        dll=${dll,,}
        case " $DLLS_DO_SISTEMA " in
        *" ${dll%.dll} "*) ;;
        *)
            avisa "$(basename "$1") importa $dll, que não vem com o Windows"
            status=1
            ;;
        esac
    done
    echo "$(basename "$1") importa: ${importa[*]}"
    return "$status"
}

# Um Wine só nosso: prefixo novo na pasta temporária, wineserver persistente
# (cada teste não paga a subida dele) e um aquecimento que cria o prefixo.
# Saídas sempre para arquivos: o wineserver e os serviços herdariam os pipes.
sobe_wine() {
    export WINEPREFIX="$PASTA_TEMP/wine"
    export WINEDEBUG=-all
    # Sem o winedbg, que esperaria para sempre por um programa que caiu, e
    # sem a oferta de baixar o Mono e o Gecko num prefixo novo.
    # O som só pelo PulseAudio, como numa área de trabalho: sem servidor de
    # som não há dispositivo, e o ALSA do Wine não escreve no stderr do jogo.
    # Nem os atalhos do menu Iniciar viram entradas do menu de quem testa.
    export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d;winealsa.drv=d;winemenubuilder.exe=d"
    mkdir -p "$WINEPREFIX"
    wineserver -f -p >"$PASTA_TEMP/wineserver.log" 2>&1 </dev/null &
    PID_WINESERVER=$!
    PARADAS+=(para_wine)
    em_segundo_plano wine cmd /c exit >"$PASTA_TEMP/wine_aquece.log" 2>&1
    # Sem gerenciador de janelas, as janelas "gerenciadas" do Wine levavam
    # 2 s para fechar.
    em_segundo_plano wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
        >>"$PASTA_TEMP/wine_aquece.log" 2>&1
}

# Os testes de ponta a ponta do jogo do Windows: o mesmo harness do Linux,
# com o jogo rodando no Wine. Ficam de fora os que só existem no Linux (FIFOs,
# /dev/zero, locales, o servidor X derrubado, o OpenGL, o PulseAudio parado
# ou morto no meio de uma partida, o ALSA nulo, a tela cheia com outros
# tamanhos de Xvfb). No Windows as mensagens saem sempre na página ANSI do
# sistema (a 1252 do português, os bytes Latin-1 de sempre) quando não vão
# a um console: os casos de terminal UTF-8 também ficam de fora.
E2E_NO_WINDOWS='Partidas.*:Telas/FecharJanela.*:Cliques.*:Cantos/*:BotoesDoInicio/*'\
':Figuras/FalhaNaTelaInicial.*:Caminhos/SemFiguraDaPalavra.*:Casos/FalhaQueNaoPara.*'\
':Falhas.SemFigurasFinaisNemBotaoVerificar:Som.*:Tela.JanelaDescobertaSeRedesenhaSemClique'\
':Tela.CliqueDepoisDeUmMouseRapidoRespondeNaHora:Tela.SemSairOBotaoNaoApareceNemValeEOFecharAindaEncerra'\
':Tela.AjudaExplicaAsOpcoes:Opcoes/LinhaDeComando.*:NoWindows.*:Windows/*-*utf8*'
# Os formatos: cada um na tela inicial e na figura da palavra (o TGA e o PCX
# passam pelo leitor portátil, os outros pelo WIC).
CONTEUDO_NO_WINDOWS='Conteudo/ArquivoEstragado.*:Conteudo/ArquivoDeVerdade.*jpeg*'\
':Conteudo/ArquivoDeVerdade.*wav_riff*:Conteudo/ArquivoDeVerdade.*minutos*:Conteudo/ArquivoDeVerdade.*hora*'\
':Formatos/*CarregaEAparece/tela_inicial_*:Formatos/*CarregaEAparece/figura_*'\
':Catalogos/CatalogoSemFigura.*:Catalogos/CatalogoSemLetras.*:Saidas/*'\
':Servidores.SemDispositivoDeSomSoAsMensagensDoJogo'\
'-*fifo*:*dev_zero*'

# jogo_no_wine PASTA_DO_HARNESS PASTA_DO_EXE
jogo_no_wine() {
    local harness=$1 obra=$2
    export QUELVAR_TESTE_WINDOWS=$obra
    local status=0
    em_segundo_plano "$harness/tests/jogo_e2e_teste" --gtest_filter="$E2E_NO_WINDOWS" || status=1
    em_segundo_plano "$harness/tests/conteudo_ruim_teste" --gtest_filter="$CONTEUDO_NO_WINDOWS" || status=1
    unset QUELVAR_TESTE_WINDOWS
    return "$status"
}

# Encerra todos os processos do nosso prefixo (os serviços do Wine não
# saem com o wineserver parado pelo pid) e depois o wineserver.
para_wine() {
    [ -n "$PID_WINESERVER" ] || return 0
    timeout 30 wineserver -k >/dev/null 2>&1 </dev/null || true
    para_processo "$PID_WINESERVER"
    PID_WINESERVER=""
}

# Em build-windows/: os .exe, o instalador e o zip (packaging/windows/monta.sh);
# a árvore do CMake, com os testes, em build-windows/obra/.
testes_no_windows() {
    local inicio=$SECONDS saida="$RAIZ/build-windows" obra="$RAIZ/build-windows/obra" versao
    instala_dependencias "${PACOTES_WINDOWS[@]}"
    echo "== núcleo portátil no Windows (MinGW-w64, testes no Wine)"
    cmake -S "$RAIZ" -B "$obra" -DCMAKE_TOOLCHAIN_FILE="$RAIZ/packaging/windows/mingw64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
    cmake --build "$obra" -j2
    confere_dlls "$obra/portatil_teste.exe"
    confere_dlls "$obra/quelvar.exe"
    confere_dlls "$obra/verifica-conteudo.exe"
    sobe_wine
    em_segundo_plano ctest --test-dir "$obra" --output-on-failure
    # O harness é o do Linux: o do build do pacote no test.sh, ou o de build/.
    local harness=${OBRA_DO_PACOTE:-$RAIZ/build}
    if [ -z "${OBRA_DO_PACOTE:-}" ]; then
        cmake -S "$RAIZ" -B "$harness"
        cmake --build "$harness" -j2 --target jogo_e2e_teste conteudo_ruim_teste instalador_windows_teste
    fi
    echo "== o jogo do Windows de ponta a ponta no Wine"
    jogo_no_wine "$harness" "$obra"
    echo "== o instalador do Windows no Wine (packaging/windows/monta.sh)"
    em_segundo_plano "$RAIZ/packaging/windows/monta.sh"
    versao=$(sed -n 's/^project(quelvar VERSION \([0-9.]*\).*/\1/p' "$RAIZ/CMakeLists.txt")
    QUELVAR_INSTALADOR_WINDOWS="$saida/quelvar-$versao-instalador.exe" \
    QUELVAR_ZIP_WINDOWS="$saida/quelvar-$versao-windows.zip" \
        em_segundo_plano ctest --test-dir "$harness" --output-on-failure -L windows
    para_wine
    echo "Windows: $((SECONDS - inicio)) s, com as instalações"
}

testes_no_node() {
    local inicio=$SECONDS obra="$RAIZ/build-node"
    instala_dependencias "${PACOTES_NODE[@]}"
    echo "== núcleo portátil no navegador (emscripten, testes no Node)"
    # O passo em JavaScript do emcc procura os módulos do Node do Debian.
    export NODE_PATH=/usr/share/nodejs
    # O emcmake passaria ao Node uma opção de threads que ele já não aceita.
    emcmake cmake -S "$RAIZ" -B "$obra" -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)"
    cmake --build "$obra" -j2
    em_segundo_plano ctest --test-dir "$obra" --output-on-failure
    echo "Node: $((SECONDS - inicio)) s, com as instalações"
}

# Rodado como comando (não lido com source).
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    # shellcheck source=.ci/comum.sh
    source "$RAIZ/.ci/comum.sh"
    # shellcheck source=.ci/servidores.sh
    source "$RAIZ/.ci/servidores.sh"
    prepara_etapa quelvar_portatil
    case "${1:-todos}" in
    windows) inicia_xvfb && inicia_pulseaudio && testes_no_windows ;;
    node) testes_no_node ;;
    todos) testes_no_windows && testes_no_node ;;
    *) avisa "uso: $0 [windows|node]"; exit 2 ;;
    esac
fi
