#!/bin/sh
# scripts/play-match must pass a command that plays a match to any of its
# verdicts, and fail one that gives no verdict or exits with another status.
#   check_play_match.sh PLAY_MATCH
set -u
play_match=$1
failed=0
judge() { # judge EXPECTED WHAT SCRIPT: play-match on `sh -c SCRIPT`
    if sh "$play_match" "$2" sh -c "cat >/dev/null; $3" >/dev/null 2>&1; then
        got=passes
    else
        got=fails
    fi
    if [ "$got" != "$1" ]; then
        echo "play-match $got $2, where it should be the other way"
        failed=1
    fi
}
judge passes "a match the player wins" "printf '\t| You Win the match |\n'"
judge passes "a match the computer wins" "printf '\t| Computer Win the match |\n'"
judge passes "a drawn match" "printf '\t| It'\\''s a draw |\n'"
judge fails "a transcript without a verdict" "printf '\tPlayer'\\''s turn: \n'"
judge fails "a drawn round alone" "printf '\t\tIt'\\''s a draw. Both got 1 point!\n'"
judge fails "a verdict with status 1" "printf '\t| You Win the match |\n'; exit 1"
judge fails "a verdict with status 141" "printf '\t| You Win the match |\n'; exit 141"
exit "$failed"
