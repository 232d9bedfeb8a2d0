#!/bin/sh
# Teste do que se instala: a árvore do "cmake --install" ou, com QUELVAR_DEB,
# o pacote .deb (controle, lista de arquivos, conteúdo). Confere menu,
# metadados AppStream, ícones, manuais, copyright e lançador e abre o jogo
# pelo lançador no servidor X de $DISPLAY. Com QUELVAR_DEB, confere também o
# .deb do montador, que fica ao lado. Instalar e remover é com os testes do
# pacote instalado, em debian/tests/. Sem DISPLAY, a parte do X é pulada.
# Uso: sh tests/pacote_teste.sh PASTA_DO_BUILD
# Precisa de: dpkg-dev, desktop-file-utils, appstream, man-db, file, python3-pil,
# librsvg2-bin.
set -u
build=$(cd "$1" && pwd)
fonte=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# shellcheck source=tests/comum_teste.sh
. "$fonte/tests/comum_teste.sh"
id=io.github.quelvar.quelvar
deb=${QUELVAR_DEB:-}

# Tudo o que falta aparece de uma vez, antes do fim.
exige_linha() { # arquivo, padrão (grep -E), descrição
    grep -Eq -- "$2" "$1" || falha "$3"
}

raiz="$tmp/raiz"
if [ -n "$deb" ]; then
    # --- O pacote .deb: nome, versão e controle ---
    arq=$(dpkg --print-architecture)
    versao=$(dpkg-deb -f "$deb" Version)
    [ "$(basename "$deb")" = "quelvar_${versao}_${arq}.deb" ] ||
        falha "nome do pacote $(basename "$deb"), esperado quelvar_${versao}_${arq}.deb"
    [ "$versao" = "$(dpkg-parsechangelog -l "$fonte/debian/changelog" -S Version)" ] ||
        falha "a versão $versao do pacote não é a do debian/changelog"
    dpkg-deb -f "$deb" >"$tmp/controle"
    exige_linha "$tmp/controle" '^Package: quelvar$' "Package não é quelvar"
    exige_linha "$tmp/controle" '^Section: games$' "Section não é games"
    exige_linha "$tmp/controle" '^Maintainer: .+ <[^ >]+@[^ >]+>$' "Maintainer sem nome e e-mail"
    exige_linha "$tmp/controle" '^Depends: .*liballegro5\.2 ' "Depends sem a liballegro5.2"
    exige_linha "$tmp/controle" '^Depends: .*liballegro-image5\.2' "Depends sem a liballegro-image5.2"
    # O montador tem pacote próprio: o python fica fora das máquinas da sala.
    grep -Eq '^Depends: .*python3' "$tmp/controle" && falha "o quelvar depende do python3"
    montador="$(dirname "$deb")/quelvar-monta-pacote_${versao}_all.deb"
    dpkg-deb -f "$montador" >"$tmp/controle_montador" || falha "falta $montador"
    exige_linha "$tmp/controle_montador" '^Depends: .*python3-pil' "o montador não depende do python3-pil"
    exige_linha "$tmp/controle_montador" "^Depends: .*quelvar \\(>= $versao\\)" "o montador não depende do quelvar"
    exige_linha "$tmp/controle" '^Description: .+' "sem Description"
    exige_linha "$tmp/controle" '^ [^ ]' "Description sem texto longo"
    for pacote in "$deb" "$montador"; do
        dpkg-deb -c "$pacote" | awk '{ print $1, $2, $6 }'
        dpkg -x "$pacote" "$raiz"
    done >"$tmp/lista"
    grep -v ' root/root ' "$tmp/lista" >"$tmp/dono" &&
        falha "arquivos que não são de root: $(cat "$tmp/dono")"
    # As opções da máquina: o único arquivo fora de /usr, e do administrador
    # (conffile), que o apt não sobrescreve numa atualização.
    dpkg-deb -e "$deb" "$tmp/controle.d"
    grep -qx '/etc/default/quelvar' "$tmp/controle.d/conffiles" 2>/dev/null ||
        falha "/etc/default/quelvar não é conffile do pacote"
    grep -qxF -- '-rw-r--r-- root/root ./etc/default/quelvar' "$tmp/lista" ||
        falha "o pacote não instala /etc/default/quelvar"
    grep -qx 'OPCOES=""' "$raiz/etc/default/quelvar" || falha "o /etc/default/quelvar do pacote já liga opções"
    man=.6.gz
else
    # --- A árvore do "cmake --install", como o pacote a monta ---
    if ! DESTDIR="$raiz" cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1; then
        cat "$tmp/install.log" >&2
        echo "FALHA: o cmake --install falhou" >&2
        exit 1
    fi
    (cd "$raiz" && find . -mindepth 1 -printf '%M root/root %p\n') >"$tmp/lista"
    man=.6
fi

# --- Lista de arquivos: caminho e permissões ---
for esperado in \
    '-rwxr-xr-x root/root ./usr/games/quelvar' \
    '-rwxr-xr-x root/root ./usr/games/quelvar-monta-pacote' \
    '-rwxr-xr-x root/root ./usr/lib/games/quelvar/quelvar' \
    '-rwxr-xr-x root/root ./usr/lib/games/quelvar/verifica-conteudo' \
    "-rw-r--r-- root/root ./usr/share/applications/$id.desktop" \
    "-rw-r--r-- root/root ./usr/share/metainfo/$id.metainfo.xml" \
    '-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/quelvar.svg' \
    "-rw-r--r-- root/root ./usr/share/man/man6/quelvar$man" \
    "-rw-r--r-- root/root ./usr/share/man/man6/quelvar-monta-pacote$man" \
    '-rw-r--r-- root/root ./usr/share/doc/quelvar/copyright' \
    '-rw-r--r-- root/root ./usr/share/games/quelvar/palavras.txt'; do
    grep -qxF -- "$esperado" "$tmp/lista" || falha "na instalação falta: $esperado"
done
grep -v ' \./usr/' "$tmp/lista" | grep -v ' \./$' | grep -v ' \./usr$' |
    grep -Ev ' \./etc(/default(/quelvar)?)?/?$' >"$tmp/fora" &&
    falha "arquivos fora de /usr: $(cat "$tmp/fora")"

# --- Conteúdo ---
dados="$raiz/usr/share/games/quelvar"
# A pasta de dados é a jogo/ inteira: nada esquecido, nada a mais.
(cd "$fonte/jogo" && find . -type f | sort) >"$tmp/jogo.txt"
(cd "$dados" && find . -type f | sort) >"$tmp/dados.txt"
diff "$tmp/jogo.txt" "$tmp/dados.txt" >"$tmp/diff" ||
    falha "a pasta de dados difere de jogo/: $(cat "$tmp/diff")"
"$raiz/usr/lib/games/quelvar/verifica-conteudo" "$dados" >"$tmp/verifica" 2>/dev/null ||
    falha "o verifica-conteudo do pacote reclama dos dados do pacote: $(cat "$tmp/verifica")"

menu="$raiz/usr/share/applications/$id.desktop"
desktop-file-validate "$menu" >"$tmp/validacao" 2>&1 || falha "desktop-file-validate falhou"
grep -E 'error|warning' "$tmp/validacao" >&2 && falha "desktop-file-validate reclamou"
# A classe das janelas do jogo é o id da entrada: o painel liga uma à outra.
for chave in 'Exec=quelvar' 'Icon=quelvar' 'Categories=Game;KidsGame;Education;' \
    'Name[pt]=' 'Name[pt_BR]=' 'Comment[pt]=' 'Comment[pt_BR]=' "StartupWMClass=$id" \
    'Actions=TelaCheia;TelaCheiaSemSair;'; do
    grep -q "^$(printf '%s' "$chave" | sed 's/[][]/\\&/g')" "$menu" || falha "o menu não tem $chave"
done

# Cada ação, com o comando dela, e o nome em português.
acao() { # id da ação, Exec esperado
    awk -v grupo="[Desktop Action $1]" '
        /^\[/ { dentro = ($0 == grupo) }
        dentro && /^(Exec|Name\[pt_BR\])=/ { print }' "$menu" >"$tmp/acao"
    grep -qx "Exec=$2" "$tmp/acao" || falha "a ação $1 do menu não roda $2"
    grep -q '^Name\[pt_BR\]=.' "$tmp/acao" || falha "a ação $1 do menu sem nome em português"
}
acao TelaCheia 'quelvar --tela-cheia'
acao TelaCheiaSemSair 'quelvar --tela-cheia --sem-sair'

# AppStream: válido sem rede, o .desktop do launchable existe e as versões
# são as do debian/changelog, com as datas.
metainfo="$raiz/usr/share/metainfo/$id.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" >"$tmp/appstream" 2>&1 ||
    falha "appstreamcli validate: $(cat "$tmp/appstream")"
grep -E '^[EWIP]:' "$tmp/appstream" && falha "appstreamcli reclamou"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    falha "o launchable do metainfo não é $id.desktop"
dpkg-parsechangelog -l "$fonte/debian/changelog" --format rfc822 --all |
    awk '/^Version:/ { v = $2 } /^Timestamp:/ { print v, $2 }' |
    while read -r v t; do echo "$v $(date -u -d "@$t" +%Y-%m-%d)"; done >"$tmp/do_changelog"
sed -n 's|.*<release version="\([^"]*\)" date="\([^"]*\)".*|\1 \2|p' "$metainfo" >"$tmp/do_metainfo"
cmp -s "$tmp/do_changelog" "$tmp/do_metainfo" ||
    falha "as versões do metainfo não são as do changelog: $(diff "$tmp/do_changelog" "$tmp/do_metainfo")"

# Os tamanhos do tema hicolor que painéis e menus pedem, e o escalável.
for tam in 16 22 24 32 48 64 128 256; do
    grep -qxF -- "-rw-r--r-- root/root ./usr/share/icons/hicolor/${tam}x${tam}/apps/quelvar.png" "$tmp/lista" ||
        falha "na instalação falta o ícone ${tam}x$tam"
    file -b "$raiz/usr/share/icons/hicolor/${tam}x${tam}/apps/quelvar.png" |
        grep -q "^PNG image data, $tam x $tam, 8-bit/color RGBA" || falha "ícone ${tam}x$tam não é PNG RGBA desse tamanho"
done
svg="$raiz/usr/share/icons/hicolor/scalable/apps/quelvar.svg"
file -b "$svg" | grep -q '^SVG Scalable Vector Graphics image' || falha "o ícone escalável não é SVG"
# Desenhado pelo rsvg, como os menus o desenham: sai quadrado e com pixels.
if rsvg-convert -w 64 -h 64 "$svg" -o "$tmp/svg.png" 2>"$tmp/rsvg"; then
    file -b "$tmp/svg.png" | grep -q '^PNG image data, 64 x 64,' || falha "o SVG não desenha 64x64"
else
    falha "o rsvg-convert não desenha o ícone: $(cat "$tmp/rsvg")"
fi

# O mesmo teste de manual que o lintian faz: nenhum aviso do groff. E nenhuma
# palavra partida no fim da linha (as regras do groff são as do inglês):
# em colunas estreitas, linha nenhuma termina no hífen que o groff põe (‐).
for pagina in quelvar quelvar-monta-pacote; do
    arquivo="$raiz/usr/share/man/man6/$pagina$man"
    avisos=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$arquivo" 2>&1 >/dev/null)
    [ -z "$avisos" ] || falha "manual $pagina: $avisos"
    for largura in 40 57 80; do
        partidas=$(LC_ALL=C.UTF-8 MANWIDTH=$largura man -l "$arquivo" 2>/dev/null | grep '‐$')
        [ -z "$partidas" ] || falha "manual $pagina em $largura colunas parte palavras: $partidas"
    done
done

# DEP-5: cabeçalho certo e cada licença citada tem seu parágrafo com texto.
copyright="$raiz/usr/share/doc/quelvar/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    falha "copyright sem o cabeçalho Format do DEP-5"
awk '
    /^Files:/ { em_files = 1 }
    /^$/ { em_files = 0 }
    /^License: / {
        if (em_files) { n = split(substr($0, 10), v, / and | or /); for (i = 1; i <= n; i++) citada[v[i]] = 1 }
        else { nome = substr($0, 10); texto[nome] = 0; atual = nome }
        next
    }
    /^ / && atual != "" { texto[atual]++ }
    /^$/ { atual = "" }
    END {
        for (l in citada) if (!(l in texto) || texto[l] < 2) { print "licença sem texto: " l; erro = 1 }
        exit erro
    }' "$copyright" >"$tmp/licencas" || falha "$(cat "$tmp/licencas")"
for licenca in Expat CC-BY-4.0 Apache-2.0; do
    grep -qx "License: $licenca" "$copyright" || falha "copyright sem a licença $licenca"
done

# --- Lançador ---
# Cópia com os dois caminhos absolutos trocados pelos da raiz desempacotada.
lancador="$raiz/usr/games/quelvar"
sh -n "$lancador" || falha "o lançador não é sh válido"
grep -qF "'/usr/share/games/quelvar'" "$lancador" || falha "o lançador não aponta para /usr/share/games/quelvar"
grep -qF "'/usr/lib/games/quelvar/quelvar'" "$lancador" || falha "o lançador não chama /usr/lib/games/quelvar/quelvar"
grep -qF "'/etc/default/quelvar'" "$lancador" || falha "o lançador não lê /etc/default/quelvar"
# O /etc/default/quelvar de verdade nunca é tocado: a cópia lê o do teste.
reescreve() { # pasta de dados padrão, saída[, programa]
    sed -e "s|'/usr/share/games/quelvar'|'$1'|" \
        -e "s|'/usr/lib/games/quelvar/quelvar'|'${3:-$raiz/usr/lib/games/quelvar/quelvar}'|" \
        -e "s|'/etc/default/quelvar'|'$tmp/padroes'|" \
        "$lancador" >"$2"
}
reescreve "$dados" "$tmp/quelvar"
# Nesta cópia a pasta padrão não existe: só joga se o --pacote valer.
reescreve "$tmp/nao-existe" "$tmp/quelvar-sem-dados"

saida=$(sh "$tmp/quelvar" --pacote "$tmp/nao-existe" 2>&1)
[ $? -eq 1 ] && printf '%s' "$saida" | grep -q 'palavras.txt' ||
    falha "--pacote com pasta errada devia sair com 1 falando de palavras.txt: $saida"
sem_pasta() { # argumentos; o lançador deve sair com 2
    sh "$tmp/quelvar" "$@" >/dev/null 2>&1
    [ $? -eq 2 ] || falha "$* sem pasta devia sair com 2"
}
sem_pasta --pacote
sem_pasta --pacote=
sem_pasta --pacote ''

# O que o lançador passa ao programa: um programa de mentira escreve a pasta
# em que rodou e cada argumento numa linha.
printf '#!/bin/sh\npwd\nfor a in "$@"; do printf "[%%s]\\n" "$a"; done\n' >"$tmp/eco"
chmod +x "$tmp/eco"
reescreve "$tmp/dados-eco" "$tmp/quelvar-eco" "$tmp/eco"
mkdir -p "$tmp/dados-eco" "$tmp/pacote *"
: >"$tmp/pacote */palavras.txt"
passa() { # descrição, saída esperada (linhas), argumentos...
    descricao=$1 esperado=$2
    shift 2
    obtido=$(sh "$tmp/quelvar-eco" "$@" 2>"$tmp/eco.err")
    [ "$obtido" = "$(printf "$esperado")" ] ||
        falha "lançador, $descricao: esperado $(printf "$esperado" | tr '\n' ' '), veio $(printf '%s' "$obtido" | tr '\n' ' ')"
}
rm -f "$tmp/padroes"
passa "sem opções" "$tmp/dados-eco\n"
passa "opções do jogo" "$tmp/dados-eco\n[--tela-cheia]\n[--sem-sair]\n" --tela-cheia --sem-sair
passa "--pacote e opções" "$tmp/pacote *\n[--tela-cheia]\n" --pacote "$tmp/pacote *" --tela-cheia
passa "opções e --pacote" "$tmp/pacote *\n[--sem-sair]\n" --sem-sair --pacote="$tmp/pacote *"
passa "argumentos com espaço e *" "$tmp/dados-eco\n[a b]\n[*]\n" 'a b' '*'
passa "depois de --" "$tmp/dados-eco\n[--]\n[--pacote]\n[x]\n" -- --pacote x
printf '# comentário\n  OPCOES="--tela-cheia --sem-sair"\n' >"$tmp/padroes"
passa "opções da máquina antes das dadas" "$tmp/dados-eco\n[--tela-cheia]\n[--sem-sair]\n[--ajuda]\n" --ajuda
# O arquivo é texto: nada nele roda, nem expande; o que não é opção aceita
# fica de fora, com um aviso.
printf 'OPCOES=--tela-cheia\nOPCOES="$(touch %s/rodou) `touch %s/rodou` ; * --sem-sair"\n' "$tmp" "$tmp" >"$tmp/padroes"
passa "arquivo da máquina hostil" "$tmp/dados-eco\n[--sem-sair]\n"
[ -e "$tmp/rodou" ] && falha "o lançador executou o que estava em /etc/default/quelvar"
grep -q 'opção ignorada: \*' "$tmp/eco.err" || falha "o lançador não avisou da opção ignorada: $(cat "$tmp/eco.err")"
rm -f "$tmp/padroes"

sai_se_falhou "no pacote"

# --- No servidor X ---
exige_servidor_x "o jogo desempacotado não foi aberto"
cor_sair=$(/usr/bin/python3 -c 'import sys
from PIL import Image
print(*Image.open(sys.argv[1]).convert("RGB").getpixel((150, 50)))' \
    "$dados/Imagens/Tela_Inicial/bota_sair.jpg")
cp -R "$dados" "$tmp/meu pacote"
printf '#!/bin/sh\nexec sh "%s"\n' "$tmp/quelvar" >"$tmp/padrao"
printf '#!/bin/sh\nexec sh "%s" --pacote "%s"\n' "$tmp/quelvar-sem-dados" "$tmp/meu pacote" >"$tmp/com-pacote"
chmod +x "$tmp/padrao" "$tmp/com-pacote"
for caso in padrao com-pacote; do
    echo "== lançador desempacotado: $caso"
    QUELVAR_LANCADOR="$tmp/$caso" QUELVAR_COR_SAIR="$cor_sair" \
        "$build/tests/kit_teste" --gtest_filter='PacoteDesempacotado.*' --gtest_brief=1 ||
        falha "o lançador desempacotado ($caso) não abriu e fechou o jogo"
done
[ "$falhas" -eq 0 ] || exit 1
if [ -z "$deb" ]; then
    echo "instalação ok (cmake --install)"
else
    echo "pacote ok: $(basename "$deb") e $(basename "$montador")"
fi
