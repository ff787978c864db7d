# The booted guest's checks without booting one. The console dialogue
# (.ci/fresh/guest-console.exp) runs against guest-stand-in in place of qemu,
# which plays the guest's side as its arguments say; the check that nothing
# of rps is left (.ci/fresh/guest-nothing-left) runs on a fixture of files and
# of dpkg's database. Each row plants one fault and names the failure that
# it must give.
# shellcheck disable=SC2030,SC2031 # bats' run sets status and output for the test that calls it

load helpers

setup() {
    top=$BATS_TEST_DIRNAME/../..
    cd "$BATS_TEST_TMPDIR" || return
}

# What a guest says that passes every step, the typed match among them.
passing_guest=("RPS-GUEST: the system's packages install" "RPS-GUEST: type a match"
    "Player's turn: " "<1" "Player's turn: " "<2" "Player's turn: " "<3" "| You Win the match |"
    "RPS-GUEST: the typed match ends with status 0" "RPS-GUEST: all passed")

# console STATUS MESSAGE GUEST...: the dialogue with a stand-in that says
# GUEST ends with STATUS, and says MESSAGE (a grep pattern). Its bound is
# past the dialogue's own limit of a move, which a fault in it would meet
# first, and expect, which may miss a TERM at that moment, is then killed.
console() {
    local want=$1 message=$2
    shift 2
    run timeout --kill-after=5 90 expect -f "$top/.ci/fresh/guest-console.exp" "$BATS_TEST_DIRNAME/guest-stand-in" "$@"
    [ "$status" -eq "$want" ] || { echo "status $status, not $want:"; tail -n 60 <<<"$output"; return 1; }
    says "$message"
}

@test "a guest that passes every step" {
    console 0 "^RPS-GUEST: all passed" "${passing_guest[@]}"
    if grep FAILED <<<"$output"; then return 1; fi
}

@test "a step that the guest says FAILED, before the typed match" {
    console 1 "^the guest says: dpkg --install rps.deb FAILED" "RPS-GUEST: dpkg --install rps.deb" \
        "RPS-GUEST: dpkg --install rps.deb FAILED" "${passing_guest[@]}"
}

@test "a step that the guest says FAILED, after the typed match" {
    console 1 "^the guest says: the typed match ends with status 0 FAILED" "${passing_guest[@]:0:9}" \
        "RPS-GUEST: the typed match ends with status 0 FAILED" "RPS-GUEST: all passed"
}

@test "a guest that never comes to the typed match" {
    RPS_GUEST_SECONDS_SCALE=0.003 console 1 "^no the typed match within 2 s" "${passing_guest[0]}" hang
}

@test "a game that never prompts for a move" {
    RPS_GUEST_SECONDS_SCALE=0.03 console 1 "^no prompt for move 1 within 2 s" "${passing_guest[@]:0:2}" hang
}

@test "a guest that ends before the typed match" {
    console 1 "^the guest ended before the typed match" "${passing_guest[0]}"
}

@test "a guest that ends in the middle of the typed match" {
    console 1 "^the guest ended before prompt for move 3" "${passing_guest[@]:0:5}"
}

@test "a typed match without a verdict" {
    # The last round's score, in a box whose bars are no verdict.
    console 1 "^the guest ended before verdict of the typed match" "${passing_guest[@]:0:8}" \
        " -------------" "| You: 1      |" "| Computer: 1 |" " -------------" "RPS-GUEST: all passed"
}

@test "a guest that ends without saying all passed" {
    console 1 "^the guest ended before end of the guest's steps" "${passing_guest[@]:0:10}"
}

@test "qemu's own failure after the guest's steps" {
    console 3 "^RPS-GUEST: all passed" "${passing_guest[@]}" "exit 3"
}

# rps as a dpkg of the guest's knows it: STATUS, or nothing ("").
dpkg_knows() { # dpkg_knows STATUS
    mkdir -p admin
    if [ -n "$1" ]; then
        printf '%s\n' "Package: rps" "Status: $1" "Architecture: arm64" "Version: 1.0-1" >admin/status
    else
        : >admin/status
    fi
}

# nothing_left: the check passes, as it must on the fixture.
nothing_left() {
    DPKG_ADMINDIR=$PWD/admin timeout --kill-after=5 60 "$top/.ci/fresh/guest-nothing-left" "${files[@]}"
}

# A removed rps, which the check passes: the files that the package had
# installed are gone, and dpkg has forgotten it.
removed_rps() {
    files=("$PWD/usr/games/rps" "$PWD/usr/share/man/man6/rps.6.gz" "$PWD/usr/share/doc/rps/changelog.gz")
    mkdir -p usr/games usr/share/man/man6 usr/share/doc/rps
    dpkg_knows ""
    nothing_left
}

# left_over MESSAGE: the check fails, and says MESSAGE (a grep pattern).
left_over() {
    DPKG_ADMINDIR=$PWD/admin fails "$1" "$top/.ci/fresh/guest-nothing-left" "${files[@]}"
}

@test "a file of rps left behind" {
    removed_rps
    touch usr/share/man/man6/rps.6.gz
    left_over "^left behind: $PWD/usr/share/man/man6/rps.6.gz$"
}

@test "a symbolic link of rps that leads nowhere, left behind" {
    removed_rps
    ln -s ../../common-licenses/nowhere usr/share/doc/rps/changelog.gz
    left_over "^left behind: $PWD/usr/share/doc/rps/changelog.gz$"
}

@test "rps still known to dpkg, with its configuration files" {
    removed_rps
    # A record of a package that is not installed is no left-over.
    dpkg_knows "purge ok not-installed"
    nothing_left
    dpkg_knows "deinstall ok config-files"
    left_over "^dpkg still knows rps: config-files$"
}
