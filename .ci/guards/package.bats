# The checks of scripts/package, each against a fixture that it passes and
# then against the same fixture with one fault planted: it must fail,
# saying so. Programs are named rps, as the checks take them.

# shellcheck disable=SC2154 # twin: helpers.bash sets it

load helpers

setup() {
    top=$BATS_TEST_DIRNAME/../..
    package=$top/scripts/package
    cd "$BATS_TEST_TMPDIR" || return
}

# no-match.cpp, which hardening-check can judge, built by COMPILER with
# FLAGS into DIR/rps; with the C++ runtime needed as well, where SOURCE is
# runtime.
program() { # program DIR COMPILER FLAGS... [-- runtime]
    local dir=$1 compiler=$2 source=$BATS_TEST_DIRNAME/no-match.cpp
    shift 2
    if [ "${*: -2}" = "-- runtime" ]; then
        printf '%s\n' "#include \"$source\"" 'int* kept = new int(1);' >runtime.cpp
        source=runtime.cpp
        set -- "${@:1:$#-2}"
    fi
    mkdir -p "$dir"
    "$compiler" "$@" -o "$dir/rps" "$source"
}

hardening_flags() {
    local flags
    for flags in CPPFLAGS CXXFLAGS LDFLAGS; do
        DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$flags"
    done | tr '\n' ' '
}

@test "a program without hardening" {
    read -ra flags <<<"$(hardening_flags)"
    program hardened g++ "${flags[@]}"
    "$package" check "$PWD/hardened/rps"
    program unhardened g++ -O2 -fno-stack-protector -no-pie
    fails "^package: hardening-check finds .* unhardened" "$package" check "$PWD/unhardened/rps"
}

# Each feature that hardening-check looks for, missing alone, fails the
# check: an option that grants one more leaves its row passing.
@test "a program that lacks one hardening feature" {
    read -ra flags <<<"$(hardening_flags)"
    local lacking
    for lacking in "Position Independent Executable:-no-pie" "Stack protected:-fno-stack-protector" "Fortify Source functions:-U_FORTIFY_SOURCE" \
        "Read-only relocations:-Wl,-z,norelro" "Immediate binding:-Wl,-z,lazy"; do
        program lacking g++ "${flags[@]}" "${lacking#*:}"
        fails "${lacking%%:*}: no" "$package" check "$PWD/lacking/rps"
    done
}

@test "a hardened program that needs the C++ runtime" {
    read -ra flags <<<"$(hardening_flags)"
    program plain g++ "${flags[@]}"
    "$package" check "$PWD/plain/rps"
    program runtime g++ "${flags[@]}" -- runtime
    fails "^+\./usr/games/rps: .*needing .*libstdc++\.so\.6" "$package" check "$PWD/runtime/rps"
}

# A build log as dpkg-buildpackage writes one: a compile and a link with
# dpkg-buildflags' flags, which blhc passes.
build_log() {
    local cppflags cxxflags ldflags
    cppflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
    cxxflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
    ldflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
    printf '%s\n' "dpkg-buildpackage: info: host architecture amd64" \
        "/usr/bin/c++ $cppflags $cxxflags -o rps.cpp.o -c rps.cpp" \
        "/usr/bin/c++ $cxxflags $ldflags rps.cpp.o -o rps"
}

# log_planted EDIT MESSAGE: the log passes, and with sed's EDIT fails, saying MESSAGE.
log_planted() {
    build_log >good.build
    "$package" check "$PWD/good.build"
    sed "$1" good.build >faulty.build
    fails "$2" "$package" check "$PWD/faulty.build"
}

@test "a build log whose compile lacks the fortification" {
    log_planted 's/ -D_FORTIFY_SOURCE=[0-9]//' "^package: blhc found in"
}
@test "a build log whose link binds lazily" {
    log_planted 's/ -Wl,-z,now//' "^package: blhc found in"
}
# The source package of a clone of HEAD, with EDIT made to its FILE and
# committed first.
source_package() { # source_package DIR [FILE EDIT]
    git clone --quiet "$top" "$1"
    if [ -n "${2:-}" ]; then
        sed -i "$3" "$1/$2"
        git -C "$1" -c user.name=guard -c user.email=guard@rps.invalid commit --quiet --all --message fault
    fi
    (cd "$1" && scripts/package deb-source >/dev/null)
    ls "$PWD/$1"/build/dist/*_source.changes
}

@test "a .changes with an error tag of lintian's" {
    changes=$(source_package clean)
    "$package" check "$changes"
    sed -i 's/^Distribution: .*/Distribution: nowhere/' "$changes"
    fails "bad-distribution-in-changes-file nowhere" "$package" check "$changes"
}

# Each of debian/source/lintian-overrides is needed, at its own level
# (the watch file's is an info tag, which lintian shows and fails on with
# -I alone).
@test "every lintian override of the source package is needed" {
    local tag changes
    while read -r tag; do
        changes=$(source_package "without-$tag" debian/source/lintian-overrides "/^rps source: $tag\$/d")
        fails "^[IWEPX]: rps source: $tag\$" "$package" check "$changes"
        [ "$tag" != debian-watch-file-is-missing ] || says "^I: rps source: $tag\$"
    done < <(sed -n 's/^rps source: //p' "$top/debian/source/lintian-overrides")
}

@test "a source package with a pedantic tag of lintian's" {
    changes=$(source_package clean)
    "$package" check "$changes"
    changes=$(source_package faulty debian/copyright '1s|https://|http://|')
    fails "P: .*insecure-copyright-format-uri" "$package" check "$changes"
}

@test "a work tree with a change that HEAD lacks" {
    git clone --quiet "$top" dirty
    dirty/scripts/package source >/dev/null
    echo "A change." >>dirty/README.md
    fails "^package: the work tree has changes that HEAD lacks" dirty/scripts/package source
    dirty/scripts/package --ignore-new source >/dev/null
}

# A twin of HEAD with EDIT made to its FILE and committed, in which
# scripts/package KIND, as CI and the walks run it, must fail, saying
# MESSAGE: each of its checks is wired to what it makes. The tests are
# left out of the builds, which the other steps run.
built_with() { # built_with KIND FILE EDIT MESSAGE
    planted "$2" "$3"
    DEB_BUILD_OPTIONS=nocheck fails "$4" "$twin/scripts/package" "$1"
}

@test "scripts/package deb: blhc reads its build log" {
    # shellcheck disable=SC2016 # sed's own $
    built_with deb debian/rules '$a export DEB_CXXFLAGS_MAINT_STRIP = -Werror=format-security' \
        "^package: blhc found in"
}

@test "scripts/package rpm: the program of its binary RPM is checked" {
    built_with rpm rps.spec 's/-DRPS_HARDENING=ON/-DRPS_HARDENING=OFF/' \
        "^package: hardening-check finds .*x86_64\.rpm-unpacked/usr/bin/rps unhardened"
}

@test "scripts/package source: its tarball is checked" {
    built_with source .gitattributes '/^\/debian export-ignore$/d' "^+-rw-r--r-- rps-[0-9.]*/debian/control\$"
}

@test "scripts/package zip: its zip is checked" {
    built_with zip cmake/WindowsZip.cmake 's|^set(folder "\(.*\)/@RPS_ZIP_NAME@")$|set(folder "\1/@RPS_ZIP_NAME@/inner")|' \
        "^+rps-[0-9.]*-win64/inner/rps\.exe\$"
}

@test "scripts/package deb: its program plays a match" {
    built_with deb src/main.cpp 's/return playThenHold(/return 3 + playThenHold(/' "^play-match: .* failed with status 3\$"
}

@test "scripts/package deb: lintian reads its .changes" {
    built_with deb debian/copyright '1s|https://|http://|' "P: .*insecure-copyright-format-uri"
}

@test "scripts/package rpm: a relocatable RPM, which rpmlint finds in its spec" {
    built_with rpm rps.spec 's|^\(Version: .*\)|\1\nPrefix: /usr|' ": E: hardcoded-prefix-tag /usr"
}

@test "a source package whose files do not match its .dsc" {
    changes=$(source_package clean)
    dsc=${changes%_source.changes}.dsc
    "$package" check "$dsc"
    echo >>"$(dirname "$dsc")"/rps_*.debian.tar.xz
    fails "^package: .*\.dsc does not match its files" "$package" check "$dsc"
}

@test "a file of no kind that scripts/package checks" {
    touch rps.txt
    run timeout 60 "$package" check "$PWD/rps.txt"
    [ "$status" -eq 2 ] || { echo "status $status, not 2: $output"; return 1; }
    says "^package: no check for $PWD/rps\.txt\$"
}

@test "an artefact that is not there" {
    local file
    for file in rps_1-1_amd64.changes rps_1-1_amd64.build rps_1-1_amd64.deb rps.spec; do
        fails "^package: no $PWD/missing/$file\$" "$package" check "$PWD/missing/$file"
    done
}

# Each tag that packaging/lintian-suppressions leaves out on this system is
# one that lintian finds in the packages that scripts/package deb makes
# when it is not left out: a suppression of a tag that they lack fails.
@test "every lintian suppression of this system is needed" {
    twin
    (cd twin && DEB_BUILD_OPTIONS=nocheck scripts/package deb >/dev/null)
    changes=$(ls "$PWD"/twin/build/dist/rps_*_amd64.changes)
    read -ra options <<<"$("$package" lintian-options)"
    local tags tag others
    tags=${options[-1]}
    [ "${options[-2]}" = --suppress-tags ] || { echo "no tag is suppressed here: ${options[*]}"; return 1; }
    for tag in ${tags//,/ }; do
        others=$(tr , '\n' <<<"$tags" | grep -vx "$tag" | paste -sd, -)
        run env LC_ALL=C.UTF-8 lintian "${options[@]:0:${#options[@]}-2}" ${others:+--suppress-tags "$others"} \
            --allow-root "$changes"
        grep -q ": $tag\( \|$\)" <<<"$output" || { echo "lintian does not find $tag:"; echo "$output"; return 1; }
    done
}

# Each filter of packaging/rpmlint.toml is needed: without it, rpmlint finds
# something in rps.spec or in the RPMs that scripts/package rpm makes.
@test "every rpmlint filter is needed" {
    twin
    (cd twin && scripts/package rpm >/dev/null)
    local line filters
    filters=$(grep -c '^    "' twin/packaging/rpmlint.toml)
    [ "$filters" -gt 0 ]
    while IFS=: read -r line _; do
        sed "${line}d" twin/packaging/rpmlint.toml >without.toml
        run env HOME="$PWD/home" rpmlint -c without.toml twin/rps.spec twin/build/dist/*.rpm </dev/null
        grep -q ': [EW]: ' <<<"$output" || {
            echo "rpmlint finds nothing without $(sed -n "${line}p" twin/packaging/rpmlint.toml):"
            echo "$output" | tail -n 5
            return 1
        }
    done < <(grep -n '^    "' twin/packaging/rpmlint.toml)
}

@test "scripts/package deb-ARCH where ARCH's build dependencies are missing: refused at once, saying where it is built" {
    twin
    fails "^package: the arm64 package is built where its build dependencies for arm64 are installed, .*Unmet build dependencies: libc6-dev" \
        twin/scripts/package deb-arm64
    [ ! -d twin/build/package-deb-arm64 ]
}
