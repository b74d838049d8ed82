#!/bin/sh
# cmake --install lays out both programs and their man pages.
#   install.sh CMAKE BUILD_DIR
set -u
cmake=$1 build=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
"$cmake" --install "$build" --prefix "$d" >/dev/null || exit 1
for f in bin/onoff bin/rawfont; do
	[ -x "$d/$f" ] || { echo "missing $f"; exit 1; }
done
for f in share/man/man1/onoff.1 share/man/man1/rawfont.1; do
	[ -f "$d/$f" ] || { echo "missing $f"; exit 1; }
done
# The machine maps, found by the installed program beside itself.
[ -f "$d/share/rawfont/maps/c64-screen.txt" ] || { echo "missing the machine maps"; exit 1; }
printf '0x00\t0x0041\n' > "$d/share/rawfont/maps/installed-only.txt"
"$d/bin/rawfont" --list-codepages | grep -qx installed-only || { echo "the installed maps are not found"; exit 1; }
