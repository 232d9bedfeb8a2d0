#!/bin/sh
# Roda um programa do Windows no Wine para o CTest. A saída passa por
# arquivos: o wineserver e os serviços do Wine herdariam os pipes do CTest e
# o teste só acabaria quando eles saíssem.
set -u
pasta=$(mktemp -d "${TMPDIR:-/tmp}/no_wine.XXXXXX") || exit 1
status=0
wine "$@" >"$pasta/saida" 2>"$pasta/erro" </dev/null || status=$?
cat "$pasta/saida"
cat "$pasta/erro" >&2
rm -rf "$pasta"
exit "$status"
