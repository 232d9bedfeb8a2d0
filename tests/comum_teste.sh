# shellcheck shell=sh
# Partes comuns de kit_teste.sh, pacote_teste.sh e dos testes de debian/tests, lidas com `.`.
# Quem lê define fonte (a raiz do repositório), build (a pasta do build) e,
# para pacote_para_jogar, trabalho.

# shellcheck disable=SC2154,SC2034 # fonte vem de quem lê; monta e cores são para quem lê
monta="$fonte/tools/monta_pacote.py"
cores="$fonte/tests/fixtures/cores"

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
    if [ ! -x "$build/tests/kit_teste" ]; then
        echo "FALHA: falta $build/tests/kit_teste (biblioteca de teste X11 de tests/)" >&2
        exit 1
    fi
}

# pacote_para_jogar PACOTE PASTA_DE_CORES: copia o pacote para
# $trabalho/pacote, a pasta fixa em que o kit_teste joga, com o cores.txt:
# as cores da pasta de cores, menos as figuras, que são lidas do centro de
# cada figura do pacote.
pacote_para_jogar() {
    # shellcheck disable=SC2154 # trabalho vem de quem lê
    rm -rf "$trabalho/pacote"
    mkdir -p "$trabalho"
    cp -R "$1" "$trabalho/pacote"
    {
        grep -v '^Imagens/Figuras/' "$2/cores.txt"
        /usr/bin/python3 - "$trabalho/pacote" <<'FIM'
import os, sys
from PIL import Image
pacote = sys.argv[1]
for caminho in open(os.path.join(pacote, "path_img.txt")).read().split():
    print(caminho, *Image.open(os.path.join(pacote, caminho)).convert("RGB").getpixel((145, 125)))
FIM
    } >"$trabalho/pacote/cores.txt"
}
