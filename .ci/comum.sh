# shellcheck shell=bash
# Funções comuns de test.sh, play.sh, do bench e das ferramentas: dependências
# do sistema e compilação.
# Este arquivo é lido com `source`; quem lê define RAIZ (a raiz do repositório).

# A lista dos pacotes para compilar é o Build-Depends do debian/control.
# dependencias_do_build [--jogo]: um nome por linha; com --jogo, só o que o
# jogo precisa: sem os só de teste (<!nocheck>) e sem o debhelper, que só o
# pacote usa. O build-essential vem sempre, como no dpkg-buildpackage.
dependencias_do_build() {
    echo build-essential
    awk -v jogo="${1:-}" '
        /^[^ \t]/ { campo = /^Build-Depends:/; sub(/^Build-Depends:/, "") }
        campo {
            n = split($0, itens, ",")
            for (i = 1; i <= n; i++) {
                item = itens[i]
                if (jogo != "" && item ~ /<!nocheck>/) continue
                sub(/[(<\[].*/, "", item)
                gsub(/[ \t]/, "", item)
                if (item == "debhelper-compat") { if (jogo != "") continue; item = "debhelper" }
                if (item != "") print item
            }
        }' "$RAIZ/debian/control"
}

# Mensagem para o stderr, com o nome do script na frente.
avisa() {
    printf '%s: %s\n' "$(basename "$0")" "$*" >&2
}

pacote_instalado() {
    dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^ii'
}

# Roda como root, direto ou pelo sudo.
como_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        avisa "preciso de root (ou sudo) para: $*"
        return 1
    fi
}

# Instala só o que falta dos pacotes dados; o apt-get update só acontece
# quando há o que instalar.
instala_dependencias() {
    local faltam=()
    local p
    for p in "$@"; do
        pacote_instalado "$p" || faltam+=("$p")
    done
    [ "${#faltam[@]}" -eq 0 ] && return 0
    avisa "instalando: ${faltam[*]}"
    como_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
    como_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y -q --no-install-recommends "${faltam[@]}" </dev/null
}

# instala_dependencias_do_build [--jogo]: o que falta do debian/control.
instala_dependencias_do_build() {
    local pacotes
    mapfile -t pacotes < <(dependencias_do_build "$@")
    instala_dependencias "${pacotes[@]}"
}

# compila [opções do cmake]: configura e compila em build/.
compila() {
    cmake -S "$RAIZ" -B "$RAIZ/build" "$@"
    cmake --build "$RAIZ/build" -j2
}
