#!/bin/bash
# Runs two builds of rawfont on the same command lines, over the fonts the
# tests install, and compares what each writes: its files, its standard
# output and its status (and, reported apart, its standard error).  For
# a change that must leave every output as it was:
#   tests/compare-outputs.sh OLD/rawfont NEW/rawfont
# The status is 1 when a file, standard output or a status differs.
set -u
old=$(realpath "$1") new=$(realpath "$2")
cf=/usr/share/consolefonts x11=/usr/share/fonts/X11 tt=/usr/share/fonts/truetype
wine=/usr/share/wine/fonts uni=/usr/share/unifont/unifont.hex
here=$(cd "$(dirname "$0")/.." && pwd)

cases=()
add() { cases+=("$*"); }
# Console fonts: raw, drawing, font files, source text, sheet.
for f in Lat15-Fixed16.psf.gz Lat2-Terminus16.psf.gz Uni2-VGA14.psf.gz CyrSlav-Fixed16.psf.gz \
	Lat15-TerminusBold32x16.psf.gz Greek-Fixed18.psf.gz default8x9.psfu.gz; do
	p=$cf/$f
	add -o out.bin "$p"
	add -c cp437 -o out.bin "$p"
	add -n 128 -t -o out.txt "$p"
	add -o out.psf "$p"
	add --to psf1 -o out.font "$p"
	add -o out.bdf "$p"
	add -o out.hex "$p"
	add -a ca65 -o out.s "$p"
	add -a nasm --range 0x20-0x7e -o out.asm "$p"
	add -a c --header out.h -o out.c "$p"
	add -o out.bin --sheet out.png "$p"
	add -c latin1 --cell-height 12 -o out.bin "$p"
done
# X11 fonts.
for f in misc/6x13-ISO8859-1.pcf.gz misc/10x20-ISO8859-1.pcf.gz misc/5x7-ISO8859-1.pcf.gz misc/8x13B-ISO8859-1.pcf.gz \
	misc/4x6-ISO8859-1.pcf.gz 75dpi/courR12-ISO8859-1.pcf.gz 75dpi/helvR12-ISO8859-1.pcf.gz \
	100dpi/timR14-ISO8859-1.pcf.gz 75dpi/ncenI14-ISO8859-1.pcf.gz; do
	p=$x11/$f
	[ -f "$p" ] || continue
	add -o out.bin "$p"
	add -t -o out.txt "$p"
	add -o out.bdf "$p"
	add --proportional -a gfx -o out.h "$p"
	add -a acme --proportional -o out.a "$p"
	add -c font -o out.psf "$p"
	add -c cp850 --crop --cell-width 8 -o out.bin "$p"
done
# Unifont.
add -o out.bin "$uni"
add -c cp437 -t -o out.txt "$uni"
add -o out.psf "$uni"
add -c font -o out.hex -n 600 "$uni"
add -a xa -o out.s "$uni"
# Outline and Windows faces.
for p in "$tt/dejavu/DejaVuSansMono.ttf" "$tt/terminus/TerminusTTF-4.46.0.ttf" "$tt/dejavu/DejaVuSans.ttf" \
	"$wine/vgafix.fon" "$wine/coure.fon"; do
	add -o out.bin "$p"
	add -s 16 -o out.bin "$p"
	add -s 12 -t -o out.txt "$p"
	add --cell-height 24 --cell-width 16 -o out.bin "$p"
	add -s 16 -o out.psf "$p"
	add -s 16 -o out.bdf "$p"
	add -s 14 -a gfx --proportional -o out.h "$p"
	add -s 16 -a c --progmem --columns -o out.c "$p"
	add -s 16 --no-draw-boxes -c cp437 -o out.bin "$p"
	add -s 16 --raise 2 -o out.bin "$p"
	add -o out.bin --sheet out.png --scale 2 "$p"
done
# Dialects, pages and maps on one font.
p=$cf/Lat15-Fixed16.psf.gz
for d in ca65 acme xa nasm gas z80asm pasmo c; do
	add -a "$d" -o out.src "$p"
	add -a "$d" --scanrows --label glyphs -o out.src "$p"
	add -a "$d" --bits lsb --section data --align 256 -o out.src "$p"
done
for c in cp437 cp850 cp866 koi8-r latin1 latin2 iso8859-5 mac ascii font; do
	add -c "$c" -o out.bin "$p"
done
for m in /usr/share/consoletrans/cp437_to_uni.trans /usr/share/consoletrans/koi8u.acm.gz \
	"$here/maps/c64ipri.txt" "$here/maps/zxspctrm.txt" "$here/maps/ibmpcvid.txt"; do
	[ -f "$m" ] && add -c "$m" -o out.bin "$p" && add -c "$m" -t -o out.txt "$p"
done
# Round trips through rawfont's own text formats.
add -t -o out.txt "$cf/Lat15-Fixed16.psf.gz"
# Bad command lines and bad fonts.
add -n 300 -o out.bin "$p"
add --cell-height 0 "$p"
add -a nosuch "$p"
add -c nosuch "$p"
add --to nosuch "$p"
add -o out.bin /dev/null
add -o out.bin "$here/README.md"
add --grid 8x8 "$p"

status=0 files=0 outs=0 msgs=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for c in "${cases[@]}"; do
	read -r -a args <<<"$c"
	for side in old new; do
		rm -rf "${work:?}/$side" && mkdir "$work/$side"
		bin=$old
		[ $side = new ] && bin=$new
		(cd "$work/$side" && "$bin" "${args[@]}" >stdout 2>stderr </dev/null; echo $? >status)
		mv "$work/$side/stderr" "$work/$side.stderr"
	done
	if ! diff -r "$work/old" "$work/new" >/dev/null; then
		echo "DIFFERS: rawfont $c"
		diff -r "$work/old" "$work/new" | head -3
		status=1
		outs=$((outs + 1))
	elif ! cmp -s "$work/old.stderr" "$work/new.stderr"; then
		echo "message differs: rawfont $c"
		diff "$work/old.stderr" "$work/new.stderr" | head -4
		msgs=$((msgs + 1))
	fi
	files=$((files + 1))
done
echo "$files command lines: $outs with other outputs, $msgs with other messages only"
exit $status
