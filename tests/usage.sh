#!/bin/sh
# The usage lines that the README and the man pages show are the ones the
# programs print, every option of rawfont's help is in its man page, and
# the man pages carry the programs' version.
#   usage.sh ONOFF RAWFONT SOURCE_DIR BUILD_DIR
set -u
onoff=$1 rawfont=$2 src=$3 build=$4
status=0
check() { # check WHAT LINE FILE
	if ! grep -qF -- "$2" "$3"; then
		echo "$1: not in $3: $2"
		status=1
	fi
}
# Each option of the help as the usage line names it: -X where it has a
# letter (in the group [-tq] where it takes no value), else --name.
options() {
	"$rawfont" --help | sed -n 's/^  \(-[a-z]\), .*/\1/p; s/^      \(--[a-z-]*\).*/\1/p'
}
named() { # named WHAT OPTION FILE
	case $2 in
	--*) check "$1" "$2" "$3" ;;
	*) grep -qE -- "$2|\[-[a-z]*${2#-}[a-z]*\]" "$3" || { echo "$1: not in $3: $2"; status=1; } ;;
	esac
}
# A man page as text, on lines long enough that no usage line wraps.
render() { groff -man -Tascii -rLL=1000n -P-cbu "$1" 2>/dev/null | sed 's/^ *//'; }

o=$("$onoff" 2>/dev/null)
r=$("$rawfont" --help | head -n 1)
v=$("$rawfont" --version)
check onoff "$o" "$src/README.md"
check rawfont "$r" "$src/README.md"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if command -v groff >/dev/null; then
	render "$build/onoff.1" >"$tmp/onoff"
	render "$build/rawfont.1" >"$tmp/rawfont"
	check onoff "$o" "$tmp/onoff"
	check rawfont "$r" "$tmp/rawfont"
	# every long option that --help lists is in the man page, and every
	# option of the table in its synopsis
	for opt in $("$rawfont" --help | grep -oE -- '--[a-z-]+' | sort -u); do
		check "rawfont --help" "$opt" "$tmp/rawfont"
	done
	sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' "$tmp/rawfont" >"$tmp/synopsis"
	for opt in $(options); do
		named "rawfont synopsis" "$opt" "$tmp/synopsis"
	done
fi
# every option of the help is in the usage line
echo "$r" >"$tmp/usage"
for opt in $(options); do
	named "rawfont usage" "$opt" "$tmp/usage"
done
check version "\"onoff ${v#rawfont }\"" "$build/onoff.1"
check version "\"$v\"" "$build/rawfont.1"
exit $status
