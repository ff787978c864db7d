# The steps of .ci/steps that check by code of ours, each run as CI runs
# it, on a twin of the tree or with stand-ins for the programs it drives
# (system-stand-in), with one fault planted: it must fail, saying so.
# shellcheck disable=SC2030,SC2031 # bats' run sets status and output for the test that calls it

bats_require_minimum_version 1.5.0

load helpers

setup() {
    top=$BATS_TEST_DIRNAME/../..
    cd "$BATS_TEST_TMPDIR" || return
    export RPS_STAND_IN_LOG=$PWD/asked
    : >asked
    mkdir bin
    local program
    for program in chroot mmdebstrap sbuild reprotest; do
        ln -s "$BATS_TEST_DIRNAME/system-stand-in" "bin/$program"
    done
}

@test "readme-test: a warning in the game fails the README's test command" {
    # shellcheck disable=SC2016 # sed's own $
    planted src/rules.cpp '$a static int planted;'
    fails "planted.*-Werror=unused-variable" timeout 600 twin/.ci/steps/readme-test
}

@test "readme-play: a play command that fails" {
    planted README.md 's|^scripts/install-deps && cmake --workflow --preset release|false \&\& cmake --workflow --preset release|'
    fails "^play-match: the play command failed with status 1\$" twin/.ci/steps/readme-play
}

@test "readme-command: a marker that the README lacks" {
    fails "gives no no-such-marker\$" "$top/scripts/readme-command" no-such-marker
}

@test "hardened: a release build that binds lazily" {
    planted cmake/ReleaseFlags.cmake 's/add_link_options("LINKER:-z,relro" "LINKER:-z,now")/add_link_options("LINKER:-z,relro")/'
    fails "Immediate binding: no" timeout 600 twin/.ci/steps/hardened
}

@test "harness: a wrong program that is the real one" {
    planted .ci/harness-wrong-program 's/ | tr r R$//'
    fails "^harness: wrong: " timeout 600 twin/.ci/steps/harness
}

@test "reprotested: a reprotest whose experiment left a variation fixed" {
    twin
    local tarball
    tarball=build/dist/rps-$(twin/scripts/version).tar.gz
    RPS_STAND_IN_SAYS='INFO:reprotest:build "experiment-1": vary time, FIX umask, \nReproduction successful\n'"$(printf '%064d' 0)  ./$tarball" \
        PATH=$PWD/bin:$PATH fails "^reprotested: reprotest left umask fixed, which it was asked to vary" twin/.ci/steps/reprotested source
}

@test "reprotested: a tarball that reprotest finds built unlike" {
    twin
    RPS_STAND_IN_FAILS=reprotest PATH=$PWD/bin:$PATH fails \
        "^reprotested: build/dist/rps-[0-9.]*\.tar\.gz differ between two builds, or did not build" twin/.ci/steps/reprotested source
}

@test "deb-in-checkout: PACKAGING.md's orig tarball other than scripts/package's" {
    planted PACKAGING.md 's/^git -c tar.umask=0022 archive /git -c tar.umask=0002 archive /'
    fails "the checkout's source package and scripts/package's differ" timeout 600 twin/.ci/steps/deb-in-checkout
}

@test "release: PACKAGING.md's commands leaving the entry UNRELEASED" {
    planted PACKAGING.md 's/ --distribution unstable//'
    fails "UNRELEASED" timeout 600 twin/.ci/steps/release
}

@test "release: PACKAGING.md's commands giving a distribution that Debian lacks" {
    planted PACKAGING.md 's/ --distribution unstable / --distribution nowhere /'
    fails "bad-distribution-in-changes-file nowhere" twin/.ci/steps/release
}

@test "source: a tarball whose tests fail" {
    # shellcheck disable=SC2016 # sed's own $
    planted tests/rules_tests.cpp '$a TEST(Planted, Fails) { FAIL() << "planted"; }'
    fails "Planted\.Fails" timeout 600 twin/.ci/steps/source
}

# The newcomer's walk (walk-hook) in a system of files, with a stand-in
# chroot: the newcomer's STEPs are the stand-in's, and the walk's screen is
# the file screen.
walk() { # walk UMASK STEP...
    local umask=$1
    shift
    mkdir -p root/etc/sudoers.d root/home/newcomer clone dist
    PATH=$PWD/bin:$PATH run timeout 60 "$top/.ci/fresh/walk-hook" "$PWD/root" guard-system "$umask" sudo \
        "$PWD/clone" "$PWD/dist" "$@" 3>screen
}

@test "walk: every step passes, each in its turn" {
    walk 0022 play test package-source
    [ "$status" -eq 0 ] || { cat screen; return 1; }
    [ "$(grep -o 'newcomer [a-z-]*"*$' asked | tr -d '"')" = "$(printf 'newcomer %s\n' umask play test package-source)" ]
    grep -qx "guard-system: walk: package-source passed in [0-9]* s" screen
}

@test "walk: a step that fails ends the walk there" {
    RPS_STAND_IN_FAILS="test" walk 0022 play test package-source
    [ "$status" -eq 1 ] || { cat screen; return 1; }
    grep -qx "guard-system: walk: test FAILED after [0-9]* s" screen
    if grep -q package-source asked; then return 1; fi
}

@test "walk: a login umask other than the table's" {
    RPS_STAND_IN_UMASK=0002 walk 0022 play
    [ "$status" -eq 1 ]
    grep -q "logs in with umask 0002, but .ci/systems gives guard-system the umask 0022" screen
    if grep -q 'newcomer play' asked; then return 1; fi
}

# The steps of a fresh system run on a twin of HEAD, for a system of the
# table's first vendor, with stand-ins for mmdebstrap and sbuild.
@test "fresh-walk: a bootstrap or walk that fails" {
    twin
    RPS_STAND_IN_FAILS=mmdebstrap PATH=$PWD/bin:$PATH run timeout 300 \
        twin/.ci/steps/fresh-walk guard-system debian bookworm yes checked 0022 sudo play test
    [ "$status" -eq 1 ]
    grep -q "^guard-system: walk: the bootstrap or the walk FAILED" <<<"$output"
    grep -q "^mmdebstrap .*walk-hook \"\$1\" guard-system 0022 sudo [^ ]*/clone [^ ]*/dist play test  bookworm " asked || { cat asked; return 1; }
    grep -q "^mmdebstrap .* bookworm main deb [^ ]* bookworm-updates main deb [^ ]* bookworm-security main\$" asked ||
        { cat asked; return 1; }
}

# A twin of HEAD, with what the steps after the walk find of it: the
# system, the source package, which the stand-in's sbuild does not read,
# and the walk's clone.
walked() {
    local version
    twin
    version=$(twin/scripts/version debian)
    git clone --quiet twin twin/build/fresh/guard-system/clone
    mkdir -p twin/build/fresh/guard-system/base twin/build/fresh/guard-system/dist twin/build/fresh/guard-system/tmp
    touch twin/build/fresh/guard-system/base/minbase.tar.gz "twin/build/fresh/guard-system/dist/rps_$version.dsc"
}

# fresh_sbuild: fresh-sbuild on the walk, with stand-ins, whose sbuild
# builds nothing, fails, saying MESSAGE.
fresh_sbuild() { # fresh_sbuild MESSAGE
    walked
    PATH=$PWD/bin:$PATH fails "$1" twin/.ci/steps/fresh-sbuild guard-system debian bookworm yes checked walk
}

@test "fresh-sbuild: an sbuild that fails" {
    RPS_STAND_IN_FAILS=sbuild fresh_sbuild "^guard-system: sbuild: sbuild FAILED with status 1"
}

@test "fresh-sbuild: sbuild runs lintian, autopkgtest and piuparts, its status the verdict on each" {
    fresh_sbuild "^guard-system: sbuild: the package checks FAILED"
    grep -q -- '^sbuild .* --run-lintian .* --run-autopkgtest .* --run-piuparts ' asked || { cat asked; return 1; }
    grep -qx "SBUILD_CONFIG=$PWD/twin/.ci/fresh/sbuild.conf" asked || { cat asked; return 1; }
}

@test "fresh-sbuild: the log of what sbuild built, which blhc reads" {
    git clone --quiet "$top" built
    (cd built && DEB_BUILD_OPTIONS=nocheck timeout 600 scripts/package deb) >package.log 2>&1 || { tail package.log; return 1; }
    RPS_STAND_IN_MAKES="$(echo "$PWD"/built/build/dist/*.deb) $PWD/twin/build/fresh/guard-system/sbuild/result/" \
        fresh_sbuild "^package: blhc found in .*_amd64\.build"
}

@test "fresh-sbuild: an sbuild that builds no package" {
    fresh_sbuild "^package: no .*/rps_[^/]*_amd64\.deb\$"
    says "^guard-system: sbuild: the package checks FAILED"
}

# The cross builds in a system of files, with a stand-in chroot: each
# architecture's reprotested is the stand-in's, which fails for the one
# named.
@test "cross-hook: one architecture's build that fails fails the hook, the others' run to their end" {
    mkdir -p root/etc clone dist
    RPS_STAND_IN_FAILS=deb-armhf PATH=$PWD/bin:$PATH run timeout 60 "$top/.ci/fresh/cross-hook" \
        "$PWD/root" "$PWD/clone" "$PWD/dist" arm64 armhf ppc64el
    [ "$status" -eq 1 ] || { echo "$output" | tail -n 20; return 1; }
    grep -qx "=== deb-arm64: passed" <<<"$output"
    grep -qx "=== deb-armhf: FAILED" <<<"$output"
    grep -qx "=== deb-ppc64el: passed" <<<"$output"
    grep -qx "cross-hook: a build FAILED" <<<"$output"
    grep -q "^chroot .*/rps/.ci/steps/reprotested deb-ppc64el\$" asked
}

# fresh_cross SUITE ARCH...: fresh-cross of guard-system, with a stand-in
# mmdebstrap that makes nothing but what RPS_STAND_IN_MAKES names, fails.
fresh_cross() {
    [ -d twin ] || twin
    PATH=$PWD/bin:$PATH run timeout 300 twin/.ci/steps/fresh-cross guard-system debian "$@"
    [ "$status" -eq 1 ] || { echo "$output" | tail -n 20; return 1; }
}

@test "fresh-cross: a chroot out of which no package comes; the walk's folder left alone" {
    twin
    mkdir -p twin/build/fresh/guard-system
    touch twin/build/fresh/guard-system/walked
    fresh_cross bookworm yes checked arm64
    [ -f twin/build/fresh/guard-system/walked ]
    grep -q "^guard-system: cross: no arm64 package came out of the chroot" <<<"$output"
    grep -q "^mmdebstrap .* --architectures=amd64,arm64 .*cross-hook" asked
}

@test "fresh-cross: a chroot out of which the package of a later architecture does not come" {
    twin
    RPS_STAND_IN_MAKES="/dev/null $PWD/twin/build/fresh/guard-system-cross/dist/rps_$(twin/scripts/version debian)_arm64.deb" \
        fresh_cross bookworm yes checked arm64 armhf
    says "^guard-system: cross: no armhf package came out of the chroot"
}

@test "fresh-cross: a suite that the mirror lacks, named as such" {
    fresh_cross no-such-suite yes checked arm64
    grep -q "^guard-system: cross: the mirror .* serves no suite no-such-suite " <<<"$output"
}

@test "fresh-cross: an architecture that the mirror does not serve for the suite, and the cell to mend" {
    fresh_cross bookworm yes checked m68k
    grep -q "^guard-system: cross: the mirror .* serves no m68k for bookworm: take m68k out of the builds of guard-system" <<<"$output"
}

# The guest's console is guest-stand-in's, in place of qemu's, which takes
# qemu's arguments for lines to say, and ends: no guest comes to the
# typed match.
@test "fresh-guest: a guest whose console dialogue fails" {
    walked
    mkdir -p twin/build/fresh/guard-system-cross/dist
    touch "twin/build/fresh/guard-system-cross/dist/rps_$(twin/scripts/version debian)_arm64.deb"
    PATH=$PWD/bin:$PATH run timeout 300 twin/.ci/steps/fresh-guest \
        guard-system debian bookworm yes checked /boot/NAME-VERSION arm64 "$BATS_TEST_DIRNAME/guest-stand-in" virt cortex-a57 \
        'linux-image-arm64:vmlinuz-*' ttyAMA0
    [ "$status" -eq 1 ] || { echo "$output" | tail -n 20; return 1; }
    grep -q "^guard-system: arm64-guest: FAILED (status 1): the guest ended before the typed match" <<<"$output" || { echo "$output" | tail -n 20; return 1; }
}

# The newcomer's install-deps, with a stand-in of it that notes that it
# ran, and a stand-in dpkg that names an architecture once it has, when
# the row plants that.
newcomer_installs() { # newcomer_installs ARCHITECTURE-ADDED
    mkdir -p home/rps/scripts
    # shellcheck disable=SC2016 # the stand-ins' own expansions
    printf '%s\n' '#!/bin/sh' 'touch "$HOME/installed"' "[ -z \"\${RPS_INSTALL_DEPS_FAILS:-}\" ]" >home/rps/scripts/install-deps
    {
        echo '#!/bin/sh'
        [ -z "$1" ] || echo "[ \"\$1\" = --print-foreign-architectures ] && [ -f \"\$HOME/installed\" ] && echo $1"
        echo 'exit 0'
    } >bin/dpkg
    chmod +x home/rps/scripts/install-deps bin/dpkg
    HOME=$PWD/home PATH=$PWD/bin:$PATH run timeout 60 "$top/.ci/fresh/newcomer" install-deps
}

@test "newcomer: an install-deps that adds an architecture to dpkg fails the step" {
    newcomer_installs arm64
    [ "$status" -eq 1 ] || { echo "$output"; return 1; }
    grep -q "install-deps --dev changed dpkg's architectures or apt's sources" <<<"$output"
    grep -qx "> arm64" <<<"$output"
}

@test "newcomer: an install-deps that leaves dpkg as it was passes the step" {
    newcomer_installs ""
    [ "$status" -eq 0 ] || { echo "$output"; return 1; }
    grep -qx "dpkg's foreign architectures, before and after: \[\]" <<<"$output"
}

@test "newcomer: an install-deps that fails fails the step" {
    RPS_INSTALL_DEPS_FAILS=yes newcomer_installs ""
    [ "$status" -ne 0 ] || { echo "$output"; return 1; }
}

@test "newcomer: a package step that fails fails the step" {
    mkdir -p home/rps/scripts
    printf '%s\n' '#!/bin/sh' 'exit 1' >home/rps/scripts/package
    chmod +x home/rps/scripts/package
    HOME=$PWD/home run timeout 60 "$top/.ci/fresh/newcomer" package-source
    [ "$status" -ne 0 ] || { echo "$output"; return 1; }
}

@test "newcomer: a play command whose match gives no verdict" {
    mkdir home
    git clone --quiet "$top" home/rps
    plant home/rps/README.md 's|^scripts/install-deps && cmake --workflow --preset release && build/release/rps$|echo played|'
    HOME=$PWD/home fails "^play-match: the play command gave no verdict" "$top/.ci/fresh/newcomer" play
}

@test "newcomer: the README's test command failing in the newcomer's clone" {
    mkdir home
    git clone --quiet "$top" home/rps
    # shellcheck disable=SC2016 # sed's own $
    sed -i '$a TEST(Planted, Fails) { FAIL() << "planted"; }' home/rps/tests/rules_tests.cpp
    HOME=$PWD/home run timeout 600 "$top/.ci/fresh/newcomer" test
    [ "$status" -ne 0 ]
    grep -q "Planted\.Fails" <<<"$output"
}
