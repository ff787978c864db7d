#!/bin/sh
# Starts or stops the Wine server that all the tests under Wine share:
#   wine_server.sh start|stop WINESERVER...    (the server's command, its settings first)
# The server puts itself in the background only once it takes connections,
# so that no test's Wine starts a server of its own, and lingers a minute at
# most; status 2 says that one was running already. None running at the
# stop (it lingered out, or another repeat stopped it) is as good.
set -u
what=$1
shift
case $what in
start) "$@" -p60 </dev/null >/dev/null 2>&1 || [ $? -eq 2 ] ;;
stop) "$@" --kill || true ;;
*) exit 2 ;;
esac
