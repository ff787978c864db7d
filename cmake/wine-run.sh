#!/bin/sh
# Runs a Windows program under Wine: wine-run.sh WINE PROGRAM [ARGUMENT...].
# Its output and errors pass through files, as the Wine server keeps a
# program's output open for as long as the server runs, and a reader of a
# pipe held so (ctest) would wait for as long.
set -u
wine=$1
shift
out=$(mktemp) && err=$(mktemp) || exit 125
status=0
"$wine" "$@" >"$out" 2>"$err" || status=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit "$status"
