#!/bin/sh
# rawfont's rooms include only the rooms that its data has passed through,
# so that the include graph shows the flow:
#   font -> io/ -> read/ -> page/ -> cells/ -> write/ -> report -> run -> main
# with two rules more: the page, the cells and the writers know nothing of
# the readers (no file format reaches them); and a function declared in a
# room's header is defined in that room, so that no call goes into another
# room behind a header of its own.
#   layout.sh SOURCE_DIR
set -u
cd "$1/src/rawfont" || exit 1
room() {
	case $1 in
	font.h | font.cpp) echo font ;;
	io/*) echo io ;;
	read/*) echo read ;;
	page/*) echo page ;;
	cells/*) echo cells ;;
	write/*) echo write ;;
	report.h | report.cpp) echo report ;;
	run.h | run.cpp) echo run ;;
	main.cpp) echo main ;;
	../shared.h) echo font ;; # shared with onoff
	sheetlook.h | psflayout.h | libpng.h | syntax.h) echo font ;; # the sheet and the source text, written and read
	*) echo unknown ;;
	esac
}
# The rooms each room may include.
allowed() {
	case $1 in
	font) echo "font" ;;
	io) echo "font io" ;;
	read) echo "font io read" ;;
	page) echo "font io page" ;;
	cells) echo "font page cells" ;;
	write) echo "font page cells write" ;;
	report) echo "font page cells write report" ;;
	run) echo "font io read page cells write report run" ;;
	main) echo "font io read page cells write report run" ;;
	esac
}
status=0
files=$(ls ./*.h ./*.cpp ./*/*.h ./*/*.cpp 2>/dev/null | sed 's|^\./||' | grep -v '^tools/')
for f in $files; do
	from=$(room "$f")
	if [ "$from" = unknown ]; then
		echo "$f: in no room"
		status=1
		continue
	fi
	dir=$(dirname "$f")
	for inc in $(sed -n 's/^#include "\(.*\)"/\1/p' "$f"); do
		# The header's path from src/rawfont, as the include names it.
		path=$(cd "$dir" && realpath --relative-to="$1/src/rawfont" -m "$inc")
		to=$(room "$path")
		case " $(allowed "$from") " in
		*" $to "*) ;;
		*)
			echo "$f ($from) includes $inc ($to)"
			status=1
			;;
		esac
	done
done
# Every function a header declares at the top of a line (a type, its name,
# its parameters and ';'), defined at the top of a line of a source file:
# the two in one room.
for h in $(echo "$files" | grep '\.h$'); do
	for name in $(sed -n 's/^[A-Za-z_][A-Za-z0-9_:<>, *&]* \**&*\([a-z][a-z0-9_]*\)(.*;$/\1/p' "$h" | sort -u); do
		for c in $(grep -l "^[A-Za-z_][A-Za-z0-9_:<>, *&]* \**&*$name(.*[^;]$" $(echo "$files" | grep '\.cpp$')); do
			if [ "$(room "$c")" != "$(room "$h")" ]; then
				echo "$h ($(room "$h")) declares $name, which $c ($(room "$c")) defines"
				status=1
			fi
		done
	done
done
exit $status
