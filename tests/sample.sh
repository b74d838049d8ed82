#!/bin/sh
# The sample font's text drawing and its raw file must not drift apart.
#   sample.sh RAWFONT SOURCE_DIR
set -eu
rawfont=$1 src=$2
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
"$rawfont" -q -n 128 -o "$tmp" "$src/examples/sample.txt"
cmp "$tmp" "$src/examples/sample.bin"
