#!/bin/sh
# rawfont's rooms include only the rooms that its data has passed through,
# so that the include graph shows the flow:
#   font -> read/ -> page -> cells -> write/ -> report -> main
# with two rules more: the page, the cells and the writers know nothing of
# the readers (no file format reaches them).
#   layout.sh SOURCE_DIR
set -u
cd "$1/src/rawfont" || exit 1
room() {
	case $1 in
	font.h | font.cpp) echo font ;;
	read/*) echo read ;;
	page.h | codepage.cpp | gconv.h | gconv.cpp | maps.cpp) echo page ;;
	cells.h | cells.cpp | boxes.h | boxes.cpp) echo cells ;;
	write/*) echo write ;;
	report.h | report.cpp) echo report ;;
	main.cpp) echo main ;;
	../magic.h) echo font ;; # shared with onoff
	sheetlook.h | libpng.h | syntax.h) echo font ;; # the sheet and the source text, written and read
	*) echo unknown ;;
	esac
}
# The rooms each room may include.
allowed() {
	case $1 in
	font) echo "font" ;;
	read) echo "font read" ;;
	page) echo "font page" ;;
	cells) echo "font page cells" ;;
	write) echo "font page cells write" ;;
	report) echo "font page cells write report" ;;
	main) echo "font read page cells write report" ;;
	esac
}
status=0
for f in *.h *.cpp read/*.h read/*.cpp write/*.h write/*.cpp; do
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
exit $status
