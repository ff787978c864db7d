# scripts/desktop-match, as CI's desktop step runs it, on a twin of the
# tree whose game plants one fault: it must fail, saying so. That the real
# game passes is the desktop step's own verdict.

# shellcheck disable=SC2154 # twin: helpers.bash sets it

load helpers

setup() {
    twin
    cd "$twin" || return
}

@test "a game that ends on its verdict without asking for Enter" {
    plant src/console_window.cpp 's/^    holdOwnTerminalOpen(posix, stdout);$/    static_cast<void>(posix);/'
    fails "the window closed after the match without asking for Enter" scripts/desktop-match
}

@test "a menu entry whose game keeps no terminal of its own" {
    plant packaging/org.example.rps.desktop 's/^Exec=rps$/Exec=sh -c "rps; exit"/'
    fails "without asking for Enter" scripts/desktop-match
}

@test "a menu entry whose game plays another match than the pinned one" {
    plant packaging/org.example.rps.desktop 's/^Exec=rps$/Exec=env RPS_PINNED_SECOND=0 rps/'
    fails "the window shows no" scripts/desktop-match
}
