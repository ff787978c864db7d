#!/bin/sh
# The manual page renders without a warning: man prints its warnings on
# standard error, and any at all fail.
#   check_manual_warnings.sh PAGE
set -u
warnings=$(man --warnings -l "$1" 2>&1 >/dev/null) || {
    printf '%s\n' "$warnings"
    exit 1
}
[ -z "$warnings" ] || {
    printf '%s\n' "$warnings"
    exit 1
}
