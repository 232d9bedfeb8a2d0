#!/bin/bash
# Monta a página do jogo em build-web/: index.html, pagina.js, quelvar.js, quelvar.wasm,
# o service worker e o conteúdo de jogo/. Copiada para qualquer servidor
# estático, ela joga.
#
#   packaging/web/monta.sh [PACOTE...]     cada PACOTE (uma pasta feita pelo
#                                          quelvar-monta-pacote) vai junto, em
#                                          pacotes/NOME, jogado com ?pacote=NOME
#   packaging/web/monta.sh --lista PASTA   só (re)escreve PASTA/arquivos.txt,
#                                          para um pacote copiado direto para
#                                          o servidor
#
# Instala o emscripten do Debian quando falta (sem os "ports", que baixam
# código). A compilação fica em build-web-obra/.
set -euo pipefail
RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=.ci/comum.sh
source "$RAIZ/.ci/comum.sh"

# lista PASTA: os arquivos comuns da pasta, um caminho relativo por linha,
# em arquivos.txt (a página não pode listar pastas no servidor). Os da tela
# inicial vêm antes, separados do resto por uma linha vazia: a página começa
# o jogo assim que eles chegam.
lista() {
    local todos tela_inicial
    # Os nomes de tools/caminhos.py.
    tela_inicial=$(cd "$RAIZ/tools" && python3 -c 'import caminhos as c
print("\n".join([c.FUNDO_INICIO, c.TITULO_INICIO, c.BOTAO_INICIAR, c.BOTAO_SAIR]))')
    todos=$(cd "$1" && find . -type f ! -name arquivos.txt -printf '%P\n' | LC_ALL=C sort)
    {
        grep -Fxf <(echo "$tela_inicial") <<<"$todos" || true
        echo
        grep -vFxf <(echo "$tela_inicial") <<<"$todos" || true
    } >"$1/arquivos.txt"
}

if [ "${1:-}" = --lista ]; then
    if [ $# -ne 2 ] || [ ! -d "$2" ]; then
        avisa "uso: $0 --lista PASTA"
        exit 2
    fi
    instala_dependencias python3
    lista "$2"
    exit 0
fi
for pacote in "$@"; do
    if [ ! -f "$pacote/palavras.txt" ]; then
        avisa "a pasta '$pacote' não tem palavras.txt; não é um pacote do Quelvar"
        exit 1
    fi
done

instala_dependencias emscripten python3
# O passo em JavaScript do emcc procura os módulos do Node do Debian.
export NODE_PATH=/usr/share/nodejs
obra="$RAIZ/build-web-obra"
saida="$RAIZ/build-web"
emcmake cmake -S "$RAIZ" -B "$obra" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$obra" -j2 --target quelvar_web

rm -rf "$saida"
mkdir -p "$saida/pacotes"
cp "$RAIZ/packaging/web/index.html" "$obra/quelvar.js" "$obra/quelvar.wasm" "$saida/"
cp -r "$RAIZ/jogo" "$saida/jogo"
lista "$saida/jogo"
# A página pede os arquivos da tela inicial do conteúdo padrão sem esperar
# a lista: os da primeira parte dela.
python3 - "$RAIZ/packaging/web/pagina.js" "$saida/jogo/arquivos.txt" >"$saida/pagina.js" <<'FIM'
import json, sys
pagina = open(sys.argv[1], encoding="utf-8").read()
primeiros = open(sys.argv[2], encoding="utf-8").read().split("\n\n")[0].split("\n")
sys.stdout.write(pagina.replace("/*TELA_INICIAL*/[]", json.dumps([c for c in primeiros if c])))
FIM
for pacote in "$@"; do
    destino="$saida/pacotes/$(basename "$(cd "$pacote" && pwd)")"
    cp -r "$pacote" "$destino"
    lista "$destino"
done
# Uma versão nova do service worker a cada conteúdo novo: ele guarda tudo de
# novo e larga o que guardou antes.
versao=$(cd "$saida" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum | sha256sum | cut -c1-16)
sed "s/@VERSAO@/$versao/" "$RAIZ/packaging/web/sw.js" >"$saida/sw.js"

codigo=$(cat "$saida/index.html" "$saida/pagina.js" "$saida/quelvar.js" "$saida/quelvar.wasm" | gzip -9 | wc -c)
echo "build-web/ pronta: código (html + js + wasm) com $codigo bytes em gzip"
