#!/bin/sh
# Teste do montador de pacotes do professor (tools/monta_pacote.py): listas
# com erro, o pacote montado da lista tests/fixtures/kit/lista.txt, a
# conferência do verifica-conteudo e uma vitória jogada no servidor X.
# Uso: sh tests/kit_teste.sh PASTA_DO_BUILD PASTA_DE_TRABALHO
# Precisa de: /usr/bin/python3 com python3-pil.
set -u
build=$(cd "$1" && pwd)
trabalho=$2
fonte=$(cd "$(dirname "$0")/.." && pwd)
kit="$fonte/tests/fixtures/kit"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# shellcheck source=tests/comum_teste.sh
. "$fonte/tests/comum_teste.sh"

# roda STATUS_ESPERADO TEXTO_ESPERADO LISTA SAIDA: o montador com a base de cores.
roda() {
    "$monta" --base "$cores" "$3" "$4" >"$tmp/saida" 2>&1
    status=$?
    [ "$status" -eq "$1" ] || falha "$(basename "$3"): status $status, esperado $1: $(cat "$tmp/saida")"
    grep -qF -- "$2" "$tmp/saida" || falha "$(basename "$3"): faltou \"$2\" em: $(cat "$tmp/saida")"
}

# As 28 linhas boas da lista de teste, com caminhos absolutos.
boas="$tmp/boas.txt"
grep -v '^#' "$kit/lista.txt" | grep -v '^$' | sed "s|figuras/|$kit/figuras/|" >"$boas"

# --- Listas com problemas: nada é gravado e a linha é apontada ---
head -n 3 "$boas" >"$tmp/curta.txt"
roda 1 "a lista tem 3 palavras; o jogo precisa de pelo menos 4" "$tmp/curta.txt" "$tmp/p1"
[ ! -e "$tmp/p1" ] || falha "lista curta: a pasta foi criada"

{
    printf '# comentário\n'
    printf 'PINGÜIM %s/figuras/sol.png\n' "$kit"
    printf 'CASA1 %s/figuras/sol.png\n' "$kit"
    printf 'PARALELEPIPEDO %s/figuras/sol.png\n' "$kit"
    printf 'SOZINHA\n'
    cat "$boas"
} >"$tmp/palavras-ruins.txt"
iconv -f UTF-8 -t LATIN1 "$tmp/palavras-ruins.txt" >"$tmp/palavras-latin1.txt"
for lista in palavras-ruins palavras-latin1; do
    roda 1 "linha 2: 'PINGÜIM' tem Ü, que o jogo não tem" "$tmp/$lista.txt" "$tmp/p2"
    grep -qF "Escreva: PINGUIM" "$tmp/saida" || falha "$lista: sem a sugestão PINGUIM"
    grep -qF "linha 3: 'CASA1' só pode ter letras (sem números" "$tmp/saida" || falha "$lista: CASA1 passou"
    grep -qF "linha 4: 'PARALELEPIPEDO' tem 14 letras" "$tmp/saida" || falha "$lista: palavra longa passou"
    grep -qF "linha 5: falta o caminho da figura" "$tmp/saida" || falha "$lista: linha sem figura passou"
    [ ! -e "$tmp/p2" ] || falha "$lista: a pasta foi criada"
done

sed -e "3s|[^ ]*\$|$tmp/nao-existe.png|" -e "5s|[^ ]*\$|$monta|" "$boas" >"$tmp/figuras-ruins.txt"
roda 1 "linha 3: a figura '$tmp/nao-existe.png' não existe" "$tmp/figuras-ruins.txt" "$tmp/p3"
grep -qF "linha 5: não consegui abrir" "$tmp/saida" || falha "um texto passou por figura"
[ ! -e "$tmp/p3" ] || falha "figuras ruins: a pasta foi criada"

{ cat "$boas"; printf 'EXTRA %s/figuras/sol.png\n' "$kit"; } >"$tmp/longa.txt"
roda 0 "Ficaram de fora 1:" "$tmp/longa.txt" "$tmp/p4"
grep -qx EXTRA "$tmp/p4/palavras.txt" 2>/dev/null && falha "a 29ª palavra entrou no pacote"
roda 0 "Pacote montado de novo em $tmp/p4" "$tmp/boas.txt" "$tmp/p4"

# --- O pacote da lista de teste ---
pacote="$tmp/pacote"
roda 0 "Pacote montado" "$kit/lista.txt" "$pacote"
# Palavras em maiúsculas, na ordem da lista; um caminho por figura, sem espaços.
grep -v '^#' "$kit/lista.txt" | awk 'NF { print toupper($1) }' >"$tmp/palavras-esperadas"
tr -s '[:space:]' '\n' <"$pacote/palavras.txt" | grep . >"$tmp/palavras-lidas"
diff "$tmp/palavras-esperadas" "$tmp/palavras-lidas" >/dev/null ||
    falha "palavras.txt não tem as palavras da lista: $(cat "$pacote/palavras.txt")"
[ "$(wc -w <"$pacote/path_img.txt")" -eq 28 ] && [ "$(wc -l <"$pacote/path_img.txt")" -eq 28 ] ||
    falha "path_img.txt não tem 28 caminhos sem espaço"
[ "$(wc -w <"$pacote/path_alfabeto.txt")" -eq 26 ] || falha "path_alfabeto.txt não tem 26 entradas"

# Cada figura: 290x250, a cor da original no centro e o fundo claro nas sobras.
/usr/bin/python3 - "$kit" "$pacote" >"$tmp/figuras" 2>&1 <<'EOF' || falha "figuras: $(cat "$tmp/figuras")"
import os, sys
from PIL import Image
kit, pacote = sys.argv[1:]
linhas = [l.split(None, 1) for l in open(os.path.join(kit, "lista.txt"), encoding="utf-8")
          if l.strip() and not l.startswith("#")]
caminhos = open(os.path.join(pacote, "path_img.txt")).read().split()
def perto(a, b, tol=8):
    return all(abs(x - y) <= tol for x, y in zip(a, b))
claro = lambda c: min(c) >= 230
erros = []
for (palavra, origem), caminho in zip(linhas, caminhos):
    origem = origem.strip().strip('"')
    fonte = Image.open(os.path.join(kit, origem)).convert("RGB")
    cor = fonte.getpixel((fonte.width // 2, fonte.height // 2))
    im = Image.open(os.path.join(pacote, caminho))
    if im.format != "JPEG" or im.size != (290, 250):
        erros.append("%s: %s %s" % (caminho, im.format, im.size))
        continue
    im = im.convert("RGB")
    if not perto(im.getpixel((145, 125)), cor):
        erros.append("%s: centro %s, esperado %s" % (caminho, im.getpixel((145, 125)), cor))
    # Proporção mantida: a larga deixa faixas em cima e embaixo, a alta dos lados.
    sobra = {"LUA": (145, 10), "MAR": (10, 125), "GATO": (145, 5)}.get(palavra.upper(), (0, 0))
    if not claro(im.getpixel(sobra)):
        erros.append("%s: em %s devia ter fundo claro, tem %s" % (caminho, sobra, im.getpixel(sobra)))
print("\n".join(erros))
sys.exit(1 if erros else 0)
EOF

verifica="$build/tools/verifica-conteudo"
if [ -x "$verifica" ]; then
    "$verifica" "$pacote" >"$tmp/verifica" 2>/dev/null ||
        falha "verifica-conteudo reclama do pacote: $(cat "$tmp/verifica")"
else
    falha "falta $verifica"
fi

# Sem --base, na árvore do código, letras e créditos vêm de jogo/.
"$monta" "$kit/lista.txt" "$tmp/padrao" >/dev/null 2>&1 || falha "sem --base o montador falhou"
cmp -s "$fonte/jogo/Imagens/Letras/Q.jpg" "$tmp/padrao/Imagens/Letras/Q.jpg" ||
    falha "sem --base as letras não vieram de jogo/"
[ -f "$tmp/padrao/CREDITOS.txt" ] || falha "sem --base o pacote saiu sem CREDITOS.txt"

sai_se_falhou "no montador de pacotes"

# --- Uma vitória no servidor X ---
exige_servidor_x "a partida no pacote montado não foi jogada"
pacote_para_jogar "$pacote" "$cores"
"$build/tests/kit_teste" --gtest_filter='PacoteDoProfessor.*' --gtest_brief=1 || exit 1
echo "montador de pacotes ok"
