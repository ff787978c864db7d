#!/bin/sh
# Runs a Windows program under Wine: wine-run.sh WINE PROGRAM [ARGUMENT...].
# Its output and errors pass through files, as the Wine server keeps a
# program's output open for as long as the server runs, and a reader of a
# pipe held so (ctest) would wait for as long. The files are unlinked as soon
# as they are open, so that none is left behind even when this is killed.
#
# Wine must find the addresses that Windows keeps for itself (the shared user
# data at 0x7ffe0000 first) free when it starts. Debian's Wine has no
# preloader to reserve them and loads just below them, so now and then the
# heap, placed at random, covers them and Wine stops at once with status 1.
# Without address randomisation the layout is the same on every run.
set -u
# No Mono or Gecko offered. The menu entries and file types that Wine makes
# for what it puts into its prefix go into the prefix too, not the user's home.
WINEDLLOVERRIDES=mscoree,mshtml=
XDG_DATA_HOME=${WINEPREFIX:?}/xdg-data
XDG_CONFIG_HOME=$WINEPREFIX/xdg-config
export WINEDLLOVERRIDES XDG_DATA_HOME XDG_CONFIG_HOME
wine=$1
shift
out=$(mktemp) && err=$(mktemp) || exit 125
# shellcheck disable=SC2094 # one file open twice, to write and then read back
exec 3>"$out" 4<"$out" 5>"$err" 6<"$err"
rm -f "$out" "$err"
norandom="setarch -R"
$norandom true 2>/dev/null || norandom=
status=0
$norandom "$wine" "$@" >&3 2>&5 3>&- 4<&- 5>&- 6<&- || status=$?
cat <&4
cat <&6 >&2
if [ "$status" -ne 0 ] && [ -z "$norandom" ]; then
    echo "wine-run.sh: address randomisation could not be turned off (setarch -R), so Wine may have lost its reserved addresses" >&2
fi
exit "$status"
