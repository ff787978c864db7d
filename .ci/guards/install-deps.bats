# scripts/install-deps on a machine made of a fixture: the real
# dpkg-checkbuilddeps reads a dpkg database planted under the test's folder
# (its --admindir), while the programs that would change the machine
# (apt-get, sudo, dpkg itself) only log what they were asked, and apt-cache
# shows what the fixture's package lists have. Each row plants one state or
# fault in the fixture, which without it has all that its level needs, and
# says what install-deps must do there. How dpkg counts a package's state,
# and how apt resolves, are theirs, and not tested here.

bats_require_minimum_version 1.5.0

# What the fixture's debian/control builds with, the last for the tests alone.
build_depends='debhelper-compat (= 13), cmake (>= 3.25), ninja-build, libgtest-dev <!nocheck>'

setup() {
    top=$BATS_TEST_DIRNAME/../..
    export FIXTURE=$BATS_TEST_TMPDIR
    tree=$FIXTURE/tree bin=$FIXTURE/bin
    mkdir -p "$tree/scripts" "$tree/debian" "$tree/.ci" "$bin" "$FIXTURE/dpkg/updates" "$FIXTURE/dpkg/info"
    cp "$top/scripts/install-deps" "$tree/scripts/"
    cp "$top/.ci/architectures" "$tree/.ci/"
    printf '%s\n' 'Source: fixture' "Build-Depends: $build_depends" '' 'Package: fixture' \
        'Architecture: all' 'Description: fixture' >"$tree/debian/control"
    local tool
    for tool in awk dirname env grep paste perl sed; do
        ln -s "$(command -v "$tool")" "$bin/$tool"
    done
    REAL_DPKG=$(command -v dpkg) REAL_CHECKBUILDDEPS=$(command -v dpkg-checkbuilddeps)
    export REAL_DPKG REAL_CHECKBUILDDEPS
    for tool in apt-get apt-cache dpkg dpkg-checkbuilddeps id sudo; do
        { echo '#!/bin/bash'; declare -f "fake_${tool//-/_}"; echo "fake_${tool//-/_} \"\$@\""; } >"$bin/$tool"
        chmod +x "$bin/$tool"
    done
    touch "$FIXTURE/log" "$FIXTURE/dpkg/status"
    echo 0 >"$FIXTURE/uid"
    echo 0 >"$FIXTURE/update-status"
    echo 0 >"$FIXTURE/failing-installs"
    # Every package that the lists have: all but what a row takes out.
    echo all >"$FIXTURE/served"
    installed build-essential debhelper cmake ninja-build libgtest-dev
}

# installed PACKAGE...: dpkg has each installed.
installed() {
    local package
    for package; do
        printf '%s\n' "Package: $package" 'Status: install ok installed' 'Version: 3.25.1' \
            'Architecture: all' 'Maintainer: fixture <fixture@example.org>' 'Description: fixture' \
            >>"$FIXTURE/dpkg/status"
        [ "$package" != debhelper ] || echo 'Provides: debhelper-compat (= 13)' >>"$FIXTURE/dpkg/status"
        echo >>"$FIXTURE/dpkg/status"
    done
}
# missing PACKAGE: dpkg has no PACKAGE.
missing() {
    sed -i "/^Package: $1\$/,/^\$/d" "$FIXTURE/dpkg/status"
}
# The tools of LEVEL, as install-deps names them when none is there.
tools_of() { # tools_of LEVEL
    on_fixture "$tree/scripts/install-deps" "$1" --list | sed -n 's/.*Unmet build dependencies: //p' | tr ' ' '\n'
}

# apt-get: each run is logged with its command (update, build-dep,
# install), and ends as the fixture says.
fake_apt_get() {
    local arg command=
    for arg; do
        case $arg in -*) ;; *) command=$arg && break ;; esac
    done
    echo "apt-get $command: $*" >>"$FIXTURE/log"
    [ "$command" != update ] || return "$(<"$FIXTURE/update-status")"
    local failing
    failing=$(<"$FIXTURE/failing-installs")
    if [ "$failing" -gt 0 ]; then
        echo $((failing - 1)) >"$FIXTURE/failing-installs"
        return 100
    fi
}
# apt-cache show PACKAGE: its paragraph, where the lists have it.
fake_apt_cache() {
    for package; do :; done
    grep -qx -e all -e "$package" "$FIXTURE/served" && ! grep -qx "no $package" "$FIXTURE/served" &&
        echo "Package: $package"
}
fake_dpkg() {
    [ "$1" = --print-architecture ] || echo "dpkg $*" >>"$FIXTURE/log"
    exec "$REAL_DPKG" --print-architecture
}
# dpkg-checkbuilddeps, the real one, on the fixture's dpkg database.
fake_dpkg_checkbuilddeps() {
    exec "$REAL_CHECKBUILDDEPS" --admindir="$FIXTURE/dpkg" "$@"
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
    timeout --kill-after=5 60 env -i PATH="$bin" FIXTURE="$FIXTURE" REAL_DPKG="$REAL_DPKG" \
        REAL_CHECKBUILDDEPS="$REAL_CHECKBUILDDEPS" "$@"
}

# What install-deps had apt-get do, in order: update, build-dep, install.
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

# expect STATUS RAN OPTION...: install-deps with those options exits with
# STATUS, having had apt-get do RAN.
expect() {
    local exit_status=$1 apt_ran=$2
    shift 2
    run --separate-stderr on_fixture "$tree/scripts/install-deps" "$@"
    holds [ "$status" -eq "$exit_status" ]
    holds [ "$(ran)" = "$apt_ran" ]
}

@test "all there, as a user with sudo: nothing asked of sudo, apt-get or dpkg, at each level" {
    echo 1000 >"$FIXTURE/uid"
    # shellcheck disable=SC2046 # one word a package
    installed $(tools_of --dev)
    local level
    for level in "" --test --lint --dev; do
        expect 0 "" $level
        holds [ -z "$stderr" ]
    done
    holds [ ! -s "$FIXTURE/log" ]
}
@test "a Build-Depends missing: installed by apt-get build-dep, through sudo as a user" {
    missing ninja-build
    echo 1000 >"$FIXTURE/uid"
    expect 0 build-dep --test
    holds grep -qx 'sudo env DEBIAN_FRONTEND=noninteractive apt-get -y build-dep --no-install-recommends ./' "$FIXTURE/log"
    holds grep -q 'Unmet build dependencies: ninja-build$' <<<"$stderr"
}
@test "a test-only Build-Depends missing: the build alone leaves it, --test installs it" {
    missing libgtest-dev
    expect 0 ""
    expect 0 build-dep --test
}
@test "the build alone, with something missing, asks apt for the build's profile" {
    missing cmake
    expect 0 build-dep
    holds grep -qx 'apt-get build-dep: -y build-dep --no-install-recommends -P nocheck ./' "$FIXTURE/log"
}
@test "build-essential missing is missing" {
    missing build-essential
    expect 0 build-dep --test
}
@test "a lint tool missing: --lint installs the tools, and adds no architecture to dpkg" {
    # shellcheck disable=SC2046 # one word a package
    installed $(tools_of --lint | grep -vx shellcheck)
    expect 0 "build-dep install" --lint
    holds grep -q 'Unmet build dependencies: shellcheck$' <<<"$stderr"
    holds grep -q '^apt-get install: .* --no-upgrade shellcheck clang-format ' "$FIXTURE/log"
    holds [ -z "$(grep '^dpkg ' "$FIXTURE/log")" ]
}
@test "--dev on a machine with no tools: apt-get is asked for each, and dpkg for nothing" {
    expect 0 "build-dep install" --dev
    holds grep -q '^apt-get install: .* clang .* rpmlint .* g++-aarch64-linux-gnu ' "$FIXTURE/log"
    holds [ -z "$(grep -e '^dpkg ' -e ':arm64' "$FIXTURE/log")" ]
}
@test "a tool that not every system serves, missing from the lists: left out, the others installed" {
    printf '%s\n' all 'no wine' >"$FIXTURE/served"
    expect 0 "build-dep install" --dev
    holds grep -q ' piuparts ' "$FIXTURE/log"
    holds [ -z "$(grep ' wine ' "$FIXTURE/log")" ]
}
@test "an install that fails: apt's lists fetched anew, and the install again" {
    missing cmake
    echo 1 >"$FIXTURE/failing-installs"
    expect 0 "build-dep update build-dep" --test
    holds grep -q 'fetching them anew' <<<"$stderr"
}
@test "an install that fails again from fresh lists fails install-deps" {
    missing cmake
    echo 2 >"$FIXTURE/failing-installs"
    expect 100 "build-dep update build-dep" --test
}
@test "an apt-get update that fails fails install-deps, before any install again" {
    missing cmake
    echo 1 >"$FIXTURE/failing-installs"
    echo 100 >"$FIXTURE/update-status"
    expect 100 "build-dep update" --test
}
@test "no dpkg-checkbuilddeps, as on a fresh machine: all of it installed" {
    rm "$bin/dpkg-checkbuilddeps"
    expect 0 build-dep --test
    holds grep -q 'dpkg-checkbuilddeps is missing' <<<"$stderr"
}
@test "two levels at once: the usage, and nothing run" {
    expect 2 "" --test --dev
    holds grep -q '^usage: ' <<<"$stderr"
}
@test "a user without sudo: nothing run, and what to run as root said" {
    missing ninja-build
    echo 1000 >"$FIXTURE/uid"
    rm "$bin/sudo"
    expect 1 "" --lint
    holds grep -qx 'install-deps:     apt-get update && apt-get -y build-dep --no-install-recommends ./' <<<"$stderr"
    holds grep -q '^install-deps:     apt-get -y install --no-install-recommends --no-upgrade shellcheck ' <<<"$stderr"
}
@test "no debian/control, as in the release tarball: nothing run, and where to run it said" {
    rm "$tree/debian/control"
    expect 1 "" --test
    holds grep -q 'this tree has no debian/control' <<<"$stderr"
}
@test "no apt-get: nothing run, and the tools that read rps.spec named" {
    rm "$bin/apt-get"
    expect 1 "" --test
    holds grep -q 'dnf builddep rps.spec$' <<<"$stderr"
    holds grep -q "zypper install \$(rpmspec -q --buildrequires rps.spec | tr -d ' ')$" <<<"$stderr"
}
@test "--list names what is missing and installs nothing; with all there it prints nothing" {
    missing ninja-build
    missing libgtest-dev
    expect 0 "" --test --list
    holds grep -q 'Unmet build dependencies: ninja-build libgtest-dev$' <<<"$output"
    expect 0 "" --list
    holds grep -q 'Unmet build dependencies: ninja-build$' <<<"$output"
    installed ninja-build
    on_fixture "$tree/scripts/install-deps" --list >"$FIXTURE/listed"
    holds [ ! -s "$FIXTURE/listed" ]
}
