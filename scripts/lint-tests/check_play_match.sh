#!/bin/sh
# scripts/play-match must pass a command that plays a match to any of its
# verdicts, and fail one that gives no verdict or exits with another status.
#   check_play_match.sh PLAY_MATCH
# Run as `check_play_match.sh --game STATUS TEXT`, it is the game that
# play-match plays: it takes the entries, writes TEXT and exits with STATUS.
set -u
if [ "${1-}" = --game ]; then
    cat >/dev/null
    printf '\t%s\n' "$3"
    exit "$2"
fi
play_match=$1
failed=0
# Each verdict once, so that the cases of a status test the game's own text.
player_wins="| You Win the match |"
computer_wins="| Computer Win the match |"
drawn_match="| It's a draw |"
judge() { # judge EXPECTED WHAT STATUS TEXT
    if sh "$play_match" "$2" sh "$0" --game "$3" "$4" >/dev/null 2>&1; then
        got=passes
    else
        got=fails
    fi
    if [ "$got" != "$1" ]; then
        echo "play-match $got $2, where it should be the other way"
        failed=1
    fi
}
judge passes "a match the player wins" 0 "$player_wins"
judge passes "a match the computer wins" 0 "$computer_wins"
judge passes "a drawn match" 0 "$drawn_match"
judge fails "a transcript without a verdict" 0 "Player's turn: "
judge fails "a drawn round alone" 0 "It's a draw. Both got 1 point!"
judge fails "a verdict with status 1" 1 "$player_wins"
judge fails "a verdict with status 141" 141 "$player_wins"
exit "$failed"
