#!/bin/sh
# Each man page renders without a warning.
#   manpage.sh GROFF PAGE...
set -u
groff=$1
shift
status=0
for page; do
	out=$("$groff" -man -ww -z "$page" 2>&1)
	if [ -n "$out" ]; then
		echo "$page: $out"
		status=1
	fi
done
exit $status
