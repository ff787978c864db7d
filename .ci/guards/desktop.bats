# scripts/desktop-match, as CI's desktop step runs it, on a twin of the
# tree whose game plants one fault: it must fail, saying so. That the real
# game passes is the desktop step's own verdict.
# shellcheck disable=SC2030,SC2031 # bats' run sets status and output for the test that calls it

setup() {
    twin=$BATS_TEST_TMPDIR/twin
    git clone --quiet --no-hardlinks "$BATS_TEST_DIRNAME/../.." "$twin"
    cd "$twin" || return
}

# plant FILE EDIT MESSAGE: sed's EDIT of FILE makes desktop-match fail, saying MESSAGE.
plant() {
    cp "$1" "$1.before"
    sed -i "$2" "$1"
    ! cmp -s "$1" "$1.before" || { echo "the plant in $1 changed nothing: $2"; return 1; }
    run timeout 300 scripts/desktop-match
    [ "$status" -eq 1 ] || { echo "status $status, not 1:"; echo "$output" | tail -n 20; return 1; }
    grep -q -e "$3" <<<"$output" || { echo "not saying $3:"; echo "$output" | tail -n 20; return 1; }
}

@test "a game that ends on its verdict without asking for Enter" {
    plant src/console_window.cpp 's/^    holdOwnTerminalOpen(posix, stdout);$/    static_cast<void>(posix);/' \
        "the window closed after the match without asking for Enter"
}

@test "a menu entry whose game keeps no terminal of its own" {
    plant packaging/org.example.rps.desktop 's/^Exec=rps$/Exec=sh -c "rps; exit"/' \
        "without asking for Enter"
}
