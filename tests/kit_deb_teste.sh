#!/bin/sh
# Teste do pacote Debian de um pacote de palavras (monta_pacote.py --deb): é
# montado de uma pasta de figuras tirada de tests/fixtures/cores, conferido
# pelo lintian, instalado com o apt-get junto com o .deb do quelvar, a entrada
# do menu validada e o comando dela jogando uma vitória no servidor X; no fim
# o apt-get purge tira tudo, entrada do menu inclusive.
# Uso: sh tests/kit_deb_teste.sh PASTA_DO_BUILD PASTA_DE_TRABALHO
# O .deb do quelvar vem de QUELVAR_DEB (o test.sh o monta com o
# dpkg-buildpackage); sem ela, a instalação é pulada.
# Precisa de: root (apt-get), lintian, desktop-file-utils, python3-pil.
set -u
build=$(cd "$1" && pwd)
trabalho=$2
fonte=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tests/comum_teste.sh
. "$fonte/tests/comum_teste.sh"
tmp=$(mktemp -d)

nome="Cores do Ipê"
pacote_deb=quelvar-pacote-cores-do-ipe
instalado=/usr/share/games/quelvar-pacotes/cores-do-ipe
menu=/usr/share/applications/$pacote_deb.desktop
instalou=""
pulou=""

apt() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q "$@" \
        </dev/null >>"$tmp/apt.log" 2>&1
}

# O que foi instalado sai mesmo quando o teste para no meio.
limpa() {
    # shellcheck disable=SC2086 # um nome de pacote por palavra
    [ -n "$instalou" ] && apt purge $instalou
    rm -rf "$tmp"
}
trap limpa EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- Montagem: uma pasta de figuras com o nome das palavras ---
mkdir "$tmp/figuras"
tr -s '[:space:]' '\n' <"$cores/palavras.txt" | grep . >"$tmp/palavras"
tr -s '[:space:]' '\n' <"$cores/path_img.txt" | grep . | paste -d ' ' "$tmp/palavras" - |
    while read -r palavra figura; do
        cp "$cores/$figura" "$tmp/figuras/$(printf '%s' "$palavra" | tr '[:upper:]' '[:lower:]').jpg"
    done
(cd "$tmp" && "$monta" --base "$cores" --deb figuras "$nome") >"$tmp/monta.log" 2>&1 ||
    { cat "$tmp/monta.log" >&2; echo "FALHA: o montador não fez o pacote Debian" >&2; exit 1; }
deb="$tmp/${pacote_deb}_all.deb"
[ -f "$deb" ] || { echo "FALHA: não saiu $deb: $(cat "$tmp/monta.log")" >&2; exit 1; }
grep -qxF "Pacote Debian pronto: $deb" "$tmp/monta.log" || falha "o montador não disse onde está o .deb"

dpkg-deb -f "$deb" >"$tmp/controle"
for campo in "Package: $pacote_deb" 'Architecture: all' 'Depends: quelvar' 'Section: games'; do
    grep -qxF "$campo" "$tmp/controle" || falha "o controle não tem '$campo': $(cat "$tmp/controle")"
done
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$tmp/lintian" 2>&1 ||
    falha "lintian: $(cat "$tmp/lintian")"
sai_se_falhou "no pacote Debian do pacote de palavras"

# --- Instalação, menu, partida e remoção ---
if [ "$(id -u)" -ne 0 ]; then
    echo "PULADO: sem root, o pacote Debian não foi instalado (o resto passou)"
    exit 77
fi
quelvar_deb=${QUELVAR_DEB:-}
if [ -z "$quelvar_deb" ]; then
    echo "PULADO: sem QUELVAR_DEB (o .deb do quelvar), nada foi instalado (o resto passou)"
    exit 77
fi
quelvar_deb=$(realpath "$quelvar_deb")
# Outros testes também instalam o quelvar: um de cada vez, até o purge.
exec 9>/tmp/quelvar-instala.lock
flock 9
instalou="$pacote_deb quelvar"
apt install "$quelvar_deb" "$deb" ||
    { cat "$tmp/apt.log" >&2; echo "FALHA: o apt-get não instalou os pacotes" >&2; exit 1; }

[ -f "$instalado/palavras.txt" ] || falha "o pacote não foi para $instalado"
desktop-file-validate "$menu" >"$tmp/validacao" 2>&1 || falha "desktop-file-validate: $(cat "$tmp/validacao")"
grep -E 'error|warning' "$tmp/validacao" >&2 && falha "desktop-file-validate reclamou"
grep -qxF "Name=Quelvar: $nome" "$menu" || falha "o menu não se chama 'Quelvar: $nome'"
grep -qxF "Icon=$pacote_deb" "$menu" || falha "o menu não usa o ícone do pacote"
for tam in 48 128; do
    file -b "/usr/share/icons/hicolor/${tam}x$tam/apps/$pacote_deb.png" |
        grep -q "^PNG image data, $tam x $tam," || falha "falta o ícone ${tam}x$tam"
done
comando=$(sed -n 's/^Exec=//p' "$menu")
[ "$comando" = "quelvar --pacote $instalado" ] || falha "Exec do menu: '$comando'"

if [ -n "${DISPLAY:-}" ] && [ -x "$build/tests/kit_teste" ]; then
    pacote_para_jogar "$instalado" "$cores"
    # O comando do menu como a área de trabalho o roda, com /usr/games no
    # PATH; e a pasta do pacote copiada à mão (de um pendrive, digamos), com
    # espaço e acento no nome, pelo quelvar --pacote instalado.
    # shellcheck disable=SC2016 # o $PATH é do script gerado
    printf '#!/bin/sh\nPATH=/usr/games:$PATH\nexec %s\n' "$comando" >"$tmp/menu"
    cp -R "$tmp/$nome" "$tmp/Cópia à mão"
    printf '#!/bin/sh\nexec /usr/games/quelvar --pacote "%s"\n' "$tmp/Cópia à mão" >"$tmp/copia"
    chmod +x "$tmp/menu" "$tmp/copia"
    for caso in menu copia; do
        QUELVAR_LANCADOR="$tmp/$caso" "$build/tests/kit_teste" --gtest_filter='PacoteInstalado.*' \
            --gtest_brief=1 || falha "o lançador ($caso) não jogou uma vitória"
    done
else
    pulou="sem DISPLAY ou sem kit_teste, a partida pelo menu não foi jogada"
fi

# shellcheck disable=SC2086 # um nome de pacote por palavra
apt purge $instalou || { cat "$tmp/apt.log" >&2; falha "o apt-get purge falhou"; }
instalou=""
flock -u 9
for resto in "$menu" "$instalado" /usr/share/games/quelvar-pacotes \
    "/usr/share/icons/hicolor/128x128/apps/$pacote_deb.png" "/usr/share/doc/$pacote_deb"; do
    [ ! -e "$resto" ] || falha "o purge deixou $resto"
done
dpkg-query -W -f='${db:Status-Abbrev}' "$pacote_deb" 2>/dev/null | grep -q '^ii' &&
    falha "$pacote_deb continua instalado"
sai_se_falhou "no pacote Debian do pacote de palavras"
if [ -n "$pulou" ]; then
    echo "PULADO: $pulou (o resto passou)"
    exit 77
fi
echo "pacote Debian do pacote de palavras ok: $(basename "$deb")"
