#!/bin/sh
# The pipe that the README and the man pages show: rawfont's output read
# by onoff as /dev/stdin is the same as from a file.
#   pipe.sh RAWFONT ONOFF SOURCE_DIR
set -eu
rawfont=$1 onoff=$2 src=$3
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
"$onoff" -h 8 "$src/examples/sample.bin" >"$tmp"
"$rawfont" -q -n 128 "$src/examples/sample.txt" | "$onoff" -h 8 /dev/stdin | cmp - "$tmp"
