# shellcheck shell=bash
# Funções comuns de test.sh e play.sh: dependências do sistema e compilação.
# Este arquivo é lido com `source`; quem lê define RAIZ (a raiz do repositório).

# Pacotes Debian/Ubuntu para compilar e jogar (os testes compilam junto).
PACOTES_JOGO=(
    build-essential cmake pkg-config libgtest-dev
    liballegro5-dev liballegro-image5-dev liballegro-audio5-dev liballegro-acodec5-dev
    libjpeg-dev libx11-dev libxtst-dev
)
# Só para testar: servidores X e de som, pacote .deb, kit do professor, fuzz.
PACOTES_TESTE=(
    xvfb x11-utils libgl1-mesa-dri
    pulseaudio pulseaudio-utils
    dpkg-dev desktop-file-utils man-db file python3-pil lintian
    clang
)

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
    como_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    como_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${faltam[@]}" </dev/null
}

# Configura e compila em build/.
compila() {
    cmake -S "$RAIZ" -B "$RAIZ/build"
    cmake --build "$RAIZ/build" -j2
}
