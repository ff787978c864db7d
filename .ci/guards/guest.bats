# The booted guest's checks without booting one. The console dialogue
# (.ci/fresh/guest-console.exp) runs against guest-stand-in in place of qemu,
# which plays the guest's side as its arguments say; the guest's steps
# (.ci/fresh/guest-steps) run on stand-ins of its system; the check that
# nothing of rps is left (.ci/fresh/guest-nothing-left) runs on a fixture of
# files and of dpkg's database. Each row plants one fault and names the
# failure that it must give.
# shellcheck disable=SC2030,SC2031 # bats' run sets status and output for the test that calls it
# shellcheck disable=SC2317 # the stand-ins of the guest's commands run in its steps, through export -f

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

# The commands of the guest's steps that would change the machine, as
# stand-ins that say how they were called; a row redefines one to plant a
# fault. dpkg-query lists a folder too, which is none of rps's files.
dpkg() { echo "dpkg $*"; }
dpkg-query() {
    printf '%s\n' "$RPS_GUEST_ROOT/usr/games" "$RPS_GUEST_ROOT/usr/games/rps" \
        "$RPS_GUEST_ROOT/usr/share/man/man6/rps.6.gz"
}
useradd() { echo "useradd $*"; }
runuser() { echo "runuser $*"; }
man() { [ "$*" = "6 rps" ] && echo "rps - rock paper scissors against the computer"; }

# guest_system: a guest's system of stand-ins, and in steps the command
# that runs the guest's steps (.ci/fresh/guest-steps) on it. Its PATH has
# no command but bash, ls, sed and grep, so that a missing stand-in fails,
# and never runs the machine's own. play-match and the check that nothing
# is left say their arguments, and the game does nothing.
guest_system() {
    mkdir -p bin root/var/cache/apt/archives root/srv/rps/tests root/usr/games root/usr/share/man/man6
    for tool in bash ls sed grep; do ln -s "$(type -P "$tool")" bin/; done
    ln -s "$(type -P echo)" root/srv/rps/play-match
    ln -s "$(type -P echo)" root/srv/rps/guest-nothing-left
    ln -s "$(type -P true)" root/usr/games/rps
    touch root/var/cache/apt/archives/base-files_12.4_arm64.deb root/srv/rps/rps_1.0-1_arm64.deb \
        root/usr/share/man/man6/rps.6.gz
    echo "Tests: whole-match, refused-entry" >root/srv/rps/tests/control
    export -f dpkg dpkg-query useradd runuser man
    steps=(env PATH="$PWD/bin" RPS_GUEST_ROOT="$PWD/root" "$top/.ci/fresh/guest-steps")
}

@test "the guest's steps, each passing" {
    guest_system
    local srv=$PWD/root/srv/rps game=$PWD/root/usr/games/rps man=$PWD/root/usr/share/man/man6/rps.6.gz
    local deb=$srv/rps_1.0-1_arm64.deb
    run timeout --kill-after=5 60 "${steps[@]}"
    diff - <(printf '%s\n' "$output") <<TRANSCRIPT
RPS-GUEST: the system's packages install
dpkg --install --force-depends $PWD/root/var/cache/apt/archives/base-files_12.4_arm64.deb
RPS-GUEST: dpkg --install $deb
dpkg --install $deb
RPS-GUEST: a piped match
the installed rps $game
RPS-GUEST: type a match
RPS-GUEST: the typed match ends with status 0
RPS-GUEST: man 6 rps
RPS-GUEST: an unprivileged user
useradd --create-home player
RPS-GUEST: the package has autopkgtests
RPS-GUEST: the autopkgtest whole-match as root
runuser -u root -- sh $srv/tests/whole-match
RPS-GUEST: the autopkgtest whole-match as player
runuser -u player -- sh $srv/tests/whole-match
RPS-GUEST: the autopkgtest refused-entry as root
runuser -u root -- sh $srv/tests/refused-entry
RPS-GUEST: the autopkgtest refused-entry as player
runuser -u player -- sh $srv/tests/refused-entry
RPS-GUEST: rps installs files
RPS-GUEST: dpkg --remove rps
dpkg --remove rps
RPS-GUEST: nothing of rps is left after its removal
$game $man
RPS-GUEST: dpkg --install $deb again
dpkg --install $deb
RPS-GUEST: dpkg --purge rps
dpkg --purge rps
RPS-GUEST: nothing of rps is left after its purge
$game $man
RPS-GUEST: all passed
TRANSCRIPT
    [ "$status" -eq 0 ]
}

@test "a step of the guest's that fails" {
    guest_system
    useradd() { return 1; }
    fails "^RPS-GUEST: an unprivileged user FAILED$" "${steps[@]}"
}

@test "an autopkgtest that writes on standard error" {
    guest_system
    runuser() { echo "a warning" >&2; }
    fails "^RPS-GUEST: the autopkgtest whole-match as root FAILED$" "${steps[@]}"
}

@test "a package that installs no files" {
    guest_system
    dpkg-query() { :; }
    fails "^RPS-GUEST: rps installs files FAILED$" "${steps[@]}"
}

@test "the guest's steps ending outside a step" {
    guest_system
    rm root/srv/rps/tests/control
    fails "^RPS-GUEST: the guest script FAILED$" "${steps[@]}"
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
