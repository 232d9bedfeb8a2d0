#!/usr/bin/env bash
# Instala o que falta para o jogo (nada dos testes), compila e abre o jogo.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=.ci/comum.sh
source "$RAIZ/.ci/comum.sh"

instala_dependencias_do_build --jogo
compila -DBUILD_TESTING=OFF
# O jogo lê figuras, sons e catálogos da pasta em que roda.
cd "$RAIZ/jogo"
exec ../build/quelvar "$@"
