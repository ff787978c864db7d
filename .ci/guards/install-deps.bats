# scripts/install-deps on a machine made of a fixture: apt's own simulation
# reads a dpkg status and package lists planted under the test's folder,
# while the programs that would change the machine (apt-get's real runs,
# dpkg, sudo) only log what they were asked. Each row plants one state or
# fault in the fixture, which without it asks for nothing, and says what
# install-deps must do there.

bats_require_minimum_version 1.5.0

# Every package that the fixture's apt knows: those that its debian/control
# builds with (the last one for the tests alone), build-essential, which
# apt-get build-dep adds to them, and the lint's tools.
build_depends='debhelper-compat (= 13), cmake (>= 3.25), ninja-build, libgtest-dev <!nocheck>'
packages='build-essential debhelper cmake ninja-build libgtest-dev shellcheck clang-format clang-tidy dpkg-dev git'

setup() {
    top=$BATS_TEST_DIRNAME/../..
    export FIXTURE=$BATS_TEST_TMPDIR
    REAL_APT_GET=$(command -v apt-get)
    export REAL_APT_GET
    tree=$FIXTURE/tree bin=$FIXTURE/bin root=$FIXTURE/root
    mkdir -p "$tree/scripts" "$tree/debian" "$tree/.ci" "$bin" "$root/etc/apt/apt.conf.d" "$root/var/lib/dpkg" \
        "$root/var/lib/apt/lists/partial" "$root/var/cache/apt/archives/partial" "$root/etc/apt/preferences.d"
    cp "$top/scripts/install-deps" "$top/scripts/this-system" "$tree/scripts/"
    cp "$top/.ci/architectures" "$tree/.ci/"
    printf '%s\n' 'Source: fixture' "Build-Depends: $build_depends" '' 'Package: fixture' \
        'Architecture: all' 'Description: fixture' >"$tree/debian/control"

    # The tools that install-deps runs as they are, and no others: the fake
    # ones are the functions fake_NAME below, each written out as a program.
    local tool
    for tool in apt-cache apt-config awk dirname env find grep head sed sort tr; do
        ln -s "$(command -v "$tool")" "$bin/$tool"
    done
    for tool in apt-get dpkg id sudo; do
        { echo '#!/bin/bash'; declare -f "fake_${tool//-/_}"; echo "fake_${tool//-/_} \"\$@\""; } >"$bin/$tool"
        chmod +x "$bin/$tool"
    done
    touch "$FIXTURE/log" "$FIXTURE/foreign-architectures"
    echo 0 >"$FIXTURE/uid"
    echo 0 >"$FIXTURE/update-status"
    echo 0 >"$FIXTURE/failing-installs"

    # apt, pointed at the fixture alone, and at the fake dpkg.
    printf '%s\n' "Dir \"$root/\";" "Dir::State::status \"$root/var/lib/dpkg/status\";" \
        "Dir::Bin::dpkg \"$bin/dpkg\";" "APT::Architecture \"$(dpkg --print-architecture)\";" \
        "APT::Architectures { \"$(dpkg --print-architecture)\"; };" 'Debug::NoLocking "true";' \
        >"$FIXTURE/apt.conf"
    echo "deb [trusted=yes] file:$FIXTURE/archive ./" >"$root/etc/apt/sources.list"
    # The list of that archive's packages, where apt takes it to be once fetched.
    lists=$root/var/lib/apt/lists/$(APT_CONFIG=$FIXTURE/apt.conf timeout 60 apt-get update --print-uris |
        sed -n "s/^'[^']*' \([^ ]*_Packages\) .*/\1/p")
    [ "$lists" != "$root/var/lib/apt/lists/" ]
    echo "$lists" >"$FIXTURE/lists-path"
    local package version
    for package in $packages; do
        version=1.0
        [ "$package" != cmake ] || version=3.25.1
        stanza "$package" "$version" "Filename: $package.deb" 'Size: 1' >>"$lists"
        stanza "$package" "$version" 'Status: install ok installed' >>"$root/var/lib/dpkg/status"
    done
}

# stanza PACKAGE VERSION FIELD...: the package's paragraph of a dpkg or apt list.
stanza() {
    printf '%s\n' "Package: $1" "Version: $2" 'Architecture: all' 'Maintainer: fixture <fixture@example.org>' \
        'Description: fixture'
    [ "$1" != debhelper ] || echo 'Provides: debhelper-compat (= 13)'
    shift 2
    printf '%s\n' "$@" ''
}

# plant PACKAGE STATUS: dpkg has PACKAGE in that state (want, flag and status).
plant() {
    sed -i "/^Package: $1\$/,/^\$/s/^Status: .*/Status: $2/" "$root/var/lib/dpkg/status"
    grep -qx "Status: $2" "$root/var/lib/dpkg/status"
}

# apt-get: a simulation is apt's own, of the fixture; any other run is logged
# with its command (update, build-dep, install) and ends as the fixture says.
fake_apt_get() {
    local arg command=
    if [ "$1" = -s ]; then
        exec "$REAL_APT_GET" "$@"
    fi
    for arg; do
        case $arg in -*) ;; *) command=$arg && break ;; esac
    done
    echo "apt-get $command: $*" >>"$FIXTURE/log"
    if [ "$command" = update ]; then
        # What the fetched lists have besides, if anything.
        if [ -f "$FIXTURE/fetched" ]; then echo "$(<"$FIXTURE/fetched")" >>"$(<"$FIXTURE/lists-path")"; fi
        return "$(<"$FIXTURE/update-status")"
    fi
    local failing
    failing=$(<"$FIXTURE/failing-installs")
    if [ "$failing" -gt 0 ]; then
        echo $((failing - 1)) >"$FIXTURE/failing-installs"
        return 100
    fi
}
fake_dpkg() {
    echo "dpkg $*" >>"$FIXTURE/log"
    if [ "$1" = --print-foreign-architectures ]; then
        echo -n "$(<"$FIXTURE/foreign-architectures")"
    fi
}
fake_id() {
    [ "$1" = -u ] && echo "$(<"$FIXTURE/uid")"
}
fake_sudo() {
    echo "sudo $*" >>"$FIXTURE/log"
    exec "$@"
}

# on_fixture COMMAND...: the command on the fixture machine, with nothing of
# the caller's environment.
on_fixture() {
    timeout --kill-after=5 60 env -i PATH="$bin" APT_CONFIG="$FIXTURE/apt.conf" \
        FIXTURE="$FIXTURE" REAL_APT_GET="$REAL_APT_GET" "$@"
}

# install_deps OPTION...: the fixture tree's install-deps, on the fixture machine.
install_deps() {
    run --separate-stderr on_fixture "$tree/scripts/install-deps" "$@"
}

# What install-deps had apt-get do for real, in order: update, build-dep, install.
ran() {
    sed -n 's/^apt-get \([^:]*\):.*/\1/p' "$FIXTURE/log" | paste -sd ' '
}

# holds TEST...: the test holds; else what install-deps said and ran, bounded.
# shellcheck disable=SC2154 # stderr is run --separate-stderr's
holds() {
    "$@" && return 0
    printf 'install-deps exited %s, printed:\n%s\nsaid:\n%s\nran:\n' "$status" "${output:0:1000}" "${stderr:0:2000}"
    head -n 20 "$FIXTURE/log"
    return 1
}

# planned PACKAGES: apt's plan, as install-deps said it, was to install those.
planned() {
    holds grep -qx "install-deps: to install: $*" <<<"$stderr"
}

# expect STATUS RAN OPTION...: install-deps with those options exits with
# STATUS, having had apt-get do RAN.
expect() {
    local exit_status=$1 apt_ran=$2
    shift 2
    install_deps "$@"
    holds [ "$status" -eq "$exit_status" ]
    holds [ "$(ran)" = "$apt_ran" ]
}

# A dependency in each state that dpkg knows, as apt's plan takes it.
@test "all installed, as a user with sudo: nothing asked of sudo or apt-get" {
    echo 1000 >"$FIXTURE/uid"
    expect 0 "" --test
    holds [ ! -s "$FIXTURE/log" ]
}
@test "a Build-Depends with triggers pending counts as installed" {
    plant ninja-build 'install ok triggers-pending'
    expect 0 "" --test
}
@test "a Build-Depends half-installed is left as apt leaves it, with word of how to mend it" {
    plant ninja-build 'install reinstreq half-installed'
    expect 0 "" --test
    holds grep -q 'not fully installed (dpkg --audit names them)' <<<"$stderr"
}
@test "a Build-Depends unpacked is configured" {
    plant ninja-build 'install ok unpacked'
    expect 0 build-dep --test
    planned ninja-build
}
@test "a Build-Depends with its config files alone is installed" {
    plant ninja-build 'deinstall ok config-files'
    expect 0 build-dep --test
    planned ninja-build
}
@test "a Build-Depends not installed is installed, from lists of the last hour as they are" {
    plant ninja-build 'purge ok not-installed'
    expect 0 build-dep --test
    planned ninja-build
    holds grep -qx 'apt-get build-dep: -y build-dep --no-install-recommends ./' "$FIXTURE/log"
}
@test "a Build-Depends older than debian/control asks for is upgraded" {
    sed -i '/^Package: cmake$/,/^$/s/^Version: .*/Version: 3.20.0/' "$root/var/lib/dpkg/status"
    expect 0 build-dep --test
    planned cmake
}

# The levels.
@test "a test-only Build-Depends missing: the build alone leaves it" {
    plant libgtest-dev 'purge ok not-installed'
    expect 0 ""
}
@test "a test-only Build-Depends missing: --test installs it" {
    plant libgtest-dev 'purge ok not-installed'
    expect 0 build-dep --test
    planned libgtest-dev
    holds grep -qx 'apt-get build-dep: -y build-dep --no-install-recommends ./' "$FIXTURE/log"
}
@test "a lint tool missing: --lint installs it, and adds no architecture to dpkg" {
    plant shellcheck 'purge ok not-installed'
    # The fake apt-get installs all the same: what install-deps says is the point.
    expect 0 "build-dep install" --lint
    planned shellcheck
    holds grep -q '^apt-get install: .* shellcheck clang-format clang-tidy dpkg-dev git$' "$FIXTURE/log"
    holds [ -z "$(grep -e '--add-architecture' "$FIXTURE/log")" ]
}
@test "a lint tool older than apt's lists have is left as it is" {
    sed -i '/^Package: shellcheck$/,/^$/s/^Version: .*/Version: 2.0/' "$lists"
    expect 0 "" --lint
}
@test "dpkg without the architectures of .ci/architectures: --dev adds each whose libc6 it asks for, and fetches the lists first" {
    ! grep -qs '^ID=ubuntu' /etc/os-release || skip "Ubuntu's sources serve no libc6 of other architectures"
    expect 0 "update build-dep install" --dev
    local installed architecture
    installed=$(sed -n 's/^apt-get install: //p' "$FIXTURE/log" | tr ' ' '\n')
    holds [ "$(grep -c '^g++-.*-linux-gnu' <<<"$installed")" -eq "$(grep -c '^[^#]' "$top/.ci/architectures")" ]
    holds grep -q '^libc6:' <<<"$installed"
    while read -r architecture; do
        holds grep -qx "dpkg --add-architecture $architecture" "$FIXTURE/log"
    done < <(sed -n 's/^libc6://p' <<<"$installed")
}
# Columns read by their names, in an order of their own; the system's name
# is found whole in a row's list, and a name that merely holds it is another.
@test "the libc6 of an architecture that this system's sources do not serve: left out, and its architecture not added" {
    local here=guard-system
    # This machine is the row of its vendor and suite.
    # shellcheck disable=SC1091 # the system's own, as install-deps reads it
    printf '%s\n' '# The systems.' '# system  walk  suite  vendor' "other  yes  $(. /etc/os-release && echo "${VERSION_CODENAME}x  $ID")" \
        "$here  yes  $(. /etc/os-release && echo "$VERSION_CODENAME  $ID")" >"$tree/.ci/systems"
    printf '%s\n' '# The architectures.' '#   unserved  where its libc6 is not served' \
        '# arch  unserved  needs  triplet' "one  -  -  t-one" "two  $here  -  t-two" \
        "three  other-1,$here,other-2  -  t-three" "four  ${here}x,x$here  -  t-four" \
        >"$tree/.ci/architectures"
    expect 0 "update build-dep install" --dev
    holds grep -q ' g++-t-one libc6:one g++-t-two g++-t-three g++-t-four libc6:four$' "$FIXTURE/log"
    holds [ "$(grep -e '--add-architecture' "$FIXTURE/log")" = "$(printf 'dpkg --add-architecture %s\n' four one)" ]
}
# tools_installed: what install-deps had apt-get install, as the fake logged it.
tools_installed() {
    sed -n 's/^apt-get install: .* --no-upgrade //p' "$FIXTURE/log"
}
@test "a tool that not every system serves, in lists that are fetched before the install: --dev installs it" {
    touch -t 200001010000 "$lists"
    stanza piuparts 1.0 'Filename: piuparts.deb' 'Size: 1' >"$FIXTURE/fetched"
    expect 0 "update build-dep install" --dev
    holds grep -qw piuparts <<<"$(tools_installed)"
}
@test "a tool that not every system serves, missing from the lists: --dev leaves it out, and installs the others" {
    touch -t 200001010000 "$lists"
    # Named by another package, as Debian 14's lists name wine.
    sed -i '/^Package: shellcheck$/,/^$/s/^Size: 1$/Size: 1\nSuggests: piuparts, wine/' "$lists"
    expect 0 "update build-dep install" --dev
    holds grep -qw valgrind <<<"$(tools_installed)"
    holds [ -z "$(grep -w -e piuparts -e wine <<<"$(tools_installed)")" ]
    : >"$FIXTURE/log"
    expect 0 "" --dev --list
    holds grep -qx valgrind <<<"$output"
    holds [ -z "$(grep -x piuparts <<<"$output")" ]
}
@test "two levels at once: the usage, and nothing run" {
    expect 2 "" --test --dev
    holds grep -q '^usage: ' <<<"$stderr"
}

# apt's package lists and what apt-get answers.
@test "lists older than an hour are fetched before the install" {
    plant ninja-build 'purge ok not-installed'
    touch -t 200001010000 "$lists"
    expect 0 "update build-dep" --test
}
@test "no lists, so apt cannot plan: they are fetched before the install" {
    plant ninja-build 'purge ok not-installed'
    rm "$lists"
    expect 0 "update build-dep" --test
}
@test "an install from lists of the last hour that fails: the lists fetched anew, and the install again" {
    plant ninja-build 'purge ok not-installed'
    echo 1 >"$FIXTURE/failing-installs"
    expect 0 "build-dep update build-dep" --test
}
@test "an install that fails again from fresh lists fails install-deps" {
    plant ninja-build 'purge ok not-installed'
    echo 2 >"$FIXTURE/failing-installs"
    expect 100 "build-dep update build-dep" --test
}
@test "an apt-get update that fails fails install-deps, before any install" {
    plant ninja-build 'purge ok not-installed'
    touch -t 200001010000 "$lists"
    echo 100 >"$FIXTURE/update-status"
    expect 100 update --test
}
# reason_said MESSAGE: install-deps said MESSAGE, and apt's reason why it
# cannot resolve cmake (>= 99) whole, without its progress.
reason_said() {
    holds grep -qxF "$1" <<<"$stderr"
    holds grep -qF ' builddeps:./ : Depends: cmake (>= 99) but ' <<<"$stderr"
    holds grep -qx 'E: Unable to correct problems, you have held broken packages.' <<<"$stderr"
    holds [ -z "$(grep -e '^Reading ' -e '^Building ' -e '^Note, ' <<<"$stderr")" ]
}
@test "a Build-Depends at a version no archive has: apt's reason said, with --list and without" {
    sed -i 's/cmake (>= 3.25)/cmake (>= 99)/' "$tree/debian/control"
    expect 1 "" --list
    reason_said "install-deps: apt cannot resolve debian/control's Build-Depends with its package lists as they are"
    # apt fails as well to install what it cannot resolve, from fresh lists too.
    echo 2 >"$FIXTURE/failing-installs"
    expect 100 "build-dep update build-dep"
    reason_said "install-deps: apt cannot plan what rps needs with its package lists as they are:"
}
@test "a lint tool that apt cannot resolve: apt's reason said, not what else apt installs or skips" {
    plant ninja-build 'purge ok not-installed'
    plant shellcheck 'purge ok not-installed'
    sed -i '/^Package: shellcheck$/,/^$/s/^Size: 1$/Size: 1\nDepends: libfixture-missing/' "$lists"
    # The fake apt-get installs all the same: what install-deps says is the point.
    expect 0 "build-dep install" --lint
    holds grep -qF ' shellcheck : Depends: libfixture-missing but it is not installable' <<<"$stderr"
    holds [ -z "$(grep -e '^Inst ' -e '^Conf ' -e 'ninja-build' -e '^Skipping ' <<<"$stderr")" ]
}

# Who may install.
@test "a user with sudo: every apt-get run goes through sudo" {
    plant ninja-build 'purge ok not-installed'
    echo 1000 >"$FIXTURE/uid"
    expect 0 build-dep --test
    holds grep -qx 'sudo env DEBIAN_FRONTEND=noninteractive apt-get -y build-dep --no-install-recommends ./' "$FIXTURE/log"
}
@test "a user without sudo: nothing run, and what to run as root said" {
    plant ninja-build 'purge ok not-installed'
    echo 1000 >"$FIXTURE/uid"
    rm "$bin/sudo"
    expect 1 "" --test
    holds grep -qx 'install-deps:     apt-get update && apt-get -y build-dep --no-install-recommends ./' <<<"$stderr"
}
@test "no debian/control, as in the release tarball: nothing run, and where to run it said" {
    plant ninja-build 'purge ok not-installed'
    rm "$tree/debian/control"
    expect 1 "" --test
    holds grep -q 'this tree has no debian/control' <<<"$stderr"
}
@test "no apt-get: nothing run, and the tools that read rps.spec named" {
    plant ninja-build 'purge ok not-installed'
    rm "$bin/apt-get"
    expect 1 "" --test
    holds grep -q 'dnf builddep rps.spec$' <<<"$stderr"
    holds grep -q "zypper install \$(rpmspec -q --buildrequires rps.spec | tr -d ' ')$" <<<"$stderr"
}

# --list.
@test "--list names what apt would install for debian/control, and installs nothing" {
    plant ninja-build 'purge ok not-installed'
    plant libgtest-dev 'purge ok not-installed'
    expect 0 "" --test --list
    holds [ "$output" = "$(printf '%s\n' libgtest-dev ninja-build)" ]
    # The lint builds a test program too, and CI's steps build every test.
    local level
    for level in --lint --dev; do
        expect 0 "" "$level" --list
        holds grep -qx libgtest-dev <<<"$output"
    done
    expect 0 "" --list
    holds [ "$output" = ninja-build ]
}
@test "--list with all installed prints nothing for the build alone, not even a blank line" {
    expect 0 "" --list
    on_fixture "$tree/scripts/install-deps" --list >"$FIXTURE/listed"
    holds [ ! -s "$FIXTURE/listed" ]
}
@test "--lint --list names the lint's tools too" {
    plant cmake 'purge ok not-installed'
    expect 0 "" --lint --list
    holds [ "$output" = "$(printf '%s\n' cmake shellcheck clang-format clang-tidy dpkg-dev git)" ]
}
