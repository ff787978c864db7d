# How a CI run ends, as .ci/run runs it, on a twin of the tree whose steps
# of the fresh systems are fresh-stand-in, whose README test and
# install-deps steps pass at once, and each of whose steps takes one core.
# Each row says which systems the stand-in fails, or what is planted in the
# twin, and how the run must end: what is the graph's own, as ctest's
# time limits and its stopping on a failure are not.

# shellcheck disable=SC2154 # twin: helpers.bash sets it

load helpers

setup() {
    twin
    local step
    for step in fresh-walk fresh-sbuild fresh-cross fresh-guest; do
        cp "$BATS_TEST_DIRNAME/fresh-stand-in" "$twin/.ci/steps/$step"
    done
    printf '%s\n' '#!/bin/sh' 'echo "stand-in: the README test passes"' >"$twin/.ci/steps/readme-test"
    sed -i -e 's|COMMAND scripts/install-deps --[a-z]*)|COMMAND true)|' -e 's/ CORES [0-9]*$/ CORES 1/' \
        "$twin/.ci/CMakeLists.txt"
    commit
    # The systems as the graph reads .ci/systems: a row of its own each.
    mapfile -t systems < <(awk '/^[a-z]/ { print $1 }' "$twin/.ci/systems")
    [ "${#systems[@]}" -ge 2 ]
    mapfile -t fresh < <("$twin/.ci/run" --list | sed -n 's/^\(fresh-[^ ]*\) .*/\1/p')
    [ "${#fresh[@]}" -ge "${#systems[@]}" ]
}

# run_ci STATUS STEP...: .ci/run runs the STEPs (and what they rest on),
# and ends with STATUS (8 is ctest's for failed tests). A run that outlives
# the stand-ins by far is stopped, and fails the row with timeout's 124.
run_ci() {
    local want=$1
    shift
    run timeout --kill-after=5 120 "$twin/.ci/run" "$@"
    [ "$status" -eq "$want" ] || { echo ".ci/run ended with $status, not $want:"; tail -n 60 <<<"$output"; return 1; }
}

# ctest's line of a first step of SYSTEM, its walk, its cross builds or,
# without either, its sbuild, with its verdict.
verdict() { # verdict SYSTEM VERDICT
    echo "^[[:space:]]*[0-9]* - fresh-${1//./\\.}\(-sbuild\|-cross\)\{0,1\} ($2) *\$"
}

@test "every step passes: the run passes, each step named run, each system's first among them" {
    run_ci 0 "${fresh[@]}"
    says "^100% tests passed, 0 tests failed out of $((${#fresh[@]} + 3))\$"
    says "^=== ci: all passed in [0-9]* s\$"
    local system
    for system in "${systems[@]}"; do
        says "Test *#[0-9]*: fresh-${system//./\\.}\(-sbuild\|-cross\)\{0,1\} \.* *Passed"
    done
}

@test "a walk that fails: the run fails, naming its system, with what the walk said" {
    local system
    for system in "${systems[@]}"; do
        RPS_STAND_IN_FAILS=$system run_ci 8 "${fresh[@]}"
        says "$(verdict "$system" Failed)"
        says "^stand-in: fresh-[a-z]* of ${system//./\\.} fails\$"
    done
}

@test "a step that exits with 77 and may not skip: the run fails, naming it" {
    RPS_STAND_IN_SKIPS=${systems[0]} run_ci 8 "${fresh[@]}"
    says "$(verdict "${systems[0]}" Failed)"
}

@test "a step that ctest skips: the run fails, naming it" {
    # shellcheck disable=SC2016 # CMake's own ${...}
    plant "$twin/.ci/CMakeLists.txt" 's/^    add_test(NAME ${name} .*/&\n    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)/'
    commit
    RPS_STAND_IN_SKIPS=${systems[0]} run_ci 1 "${fresh[@]}"
    says "$(verdict "${systems[0]}" Skipped)"
    says "^=== ci: skipped, which no step may be: fresh-${systems[0]//./\\.}"
}

@test "a system's cross step takes its builds, from the release suite alone where an architecture's row says so; its guests come after it" {
    # Two systems of the twin's own: one of them builds s390x, whose row
    # builds it from the release suite alone.
    sed -i -e 's/^\(debian-12 \)\(.*\)$/&\nguard-alone \2/' -e 's/^\(debian-13 \)\(.*\)$/&\nguard-all \2/' "$twin/.ci/systems"
    commit
    "$twin/.ci/run" --list >"$BATS_TEST_TMPDIR/list"
    local commands
    commands=$(ctest --test-dir "$twin/build/ci" -N -V -R '^fresh-guard-' | grep 'Test command: .*/fresh-cross ')
    grep -q '/fresh-cross "guard-alone" "debian" "bookworm" "no" "checked" "arm64" "armhf" "ppc64el" "s390x"$' <<<"$commands" ||
        { echo "$commands"; return 1; }
    grep -q '/fresh-cross "guard-all" "debian" "trixie" "yes" "checked" "arm64" "armhf" "riscv64"$' <<<"$commands" ||
        { echo "$commands"; return 1; }
    grep -q '^fresh-guard-all-riscv64-guest ([0-9]* s, after install-deps-dev fresh-guard-all-cross)' "$BATS_TEST_TMPDIR/list" ||
        { grep guard-all "$BATS_TEST_TMPDIR/list"; return 1; }
}

@test "a table that the graph cannot read: the run fails, naming the cell to mend" {
    local planted message
    # A row short of its last field; a step left out that the walk lacks; a
    # build of no architecture of the table; a guest that is not built. CMake
    # wraps its messages, which the patterns leave room for.
    while IFS='|' read -r planted message; do
        sed -i "$planted" "$twin/.ci/systems"
        git -C "$twin" diff --quiet && { echo "the plant changed nothing: $planted"; return 1; }
        run_ci 1 "${fresh[0]}"
        says "$message"
        git -C "$twin" checkout --quiet -- .ci/systems
    done <<'PLANTS'
s/^\(debian-12 .*\) [^ ]*$/\1/|fewer fields than its 13
/^[a-z]/s/ package-zip / package-zap /|debian-14 leaves out package-zap
s/ arm64,armhf,riscv64 / arm64,armhf,mips64 /|builds of debian-13 names mips64
s/ arm64,armhf,ppc64el,s390x / arm64,ppc64el,s390x /|guests of debian-12 name armhf
PLANTS
}
