# How a CI run ends when a fresh system's walk fails or hangs. The graph of
# .ci/CMakeLists.txt is configured into the test's own folder, with
# fresh-stand-in in place of each fresh system's step and a time limit of 5 s,
# and ctest runs its fresh steps as .ci/run runs the steps. Their fixture,
# install-deps, is left out (--fixture-exclude-any): it would install for
# real. Each row says which walks the stand-in fails or hangs, and how the
# run must end.

setup() {
    top=$BATS_TEST_DIRNAME/../..
    # The systems as the graph reads .ci/systems: a row of its own each.
    mapfile -t systems < <(awk '/^[a-z]/ { print $1 }' "$top/.ci/systems")
    [ "${#systems[@]}" -ge 2 ]
    local step
    mkdir "$BATS_TEST_TMPDIR/steps"
    for step in fresh-walk fresh-sbuild fresh-guest; do
        ln -s "$BATS_TEST_DIRNAME/fresh-stand-in" "$BATS_TEST_TMPDIR/steps/$step"
    done
    timeout 60 cmake -S "$top/.ci" -B "$BATS_TEST_TMPDIR/ci" \
        -DRPS_CI_FRESH_STEPS="$BATS_TEST_TMPDIR/steps" -DRPS_CI_FRESH_SECONDS=5 \
        >"$BATS_TEST_TMPDIR/configure.log" 2>&1 || { head -n 40 "$BATS_TEST_TMPDIR/configure.log"; return 1; }
}

# fresh_steps STATUS: ctest runs the fresh steps alone, and ends with STATUS
# (8 is ctest's for failed tests). A run that outlives the steps' limits by
# far is stopped, and fails the row with timeout's 124.
fresh_steps() {
    run timeout --kill-after=5 60 ctest --test-dir "$BATS_TEST_TMPDIR/ci" --tests-regex '^fresh-' \
        --fixture-exclude-any '.*' --parallel 8 --stop-on-failure --output-on-failure
    [ "$status" -eq "$1" ] || { echo "ctest ended with $status, not $1:"; echo "$output" | head -n 40; return 1; }
}

# says PATTERN: ctest's output has a line that PATTERN (grep's) matches.
says() {
    grep -q -e "$1" <<<"$output" || { echo "ctest did not say $1:"; echo "$output" | head -n 40; return 1; }
}

# ctest's summary line of the first step of SYSTEM, its walk or, without
# one, its sbuild, which did not pass, with its verdict.
verdict() { # verdict SYSTEM VERDICT
    echo "^[[:space:]]*[0-9]* - fresh-${1//./\\.}\(-sbuild\)\{0,1\} ($2)\$"
}

@test "every walk passes: the run passes, with a step for each system at least" {
    fresh_steps 0
    local steps
    steps=$(ctest --test-dir "$BATS_TEST_TMPDIR/ci" --show-only --tests-regex '^fresh-' --fixture-exclude-any '.*' | sed -n 's/^Total Tests: //p')
    [ "$steps" -ge "${#systems[@]}" ]
    says "^100% tests passed, 0 tests failed out of $steps\$"
    local system
    for system in "${systems[@]}"; do
        says "Test *#[0-9]*: fresh-${system//./\\.}\(-sbuild\)\{0,1\} \.* *Passed"
    done
}

@test "a walk that fails: the run fails, naming its system, with what the walk said" {
    local system
    for system in "${systems[@]}"; do
        RPS_STAND_IN_FAILS=$system fresh_steps 8
        says "$(verdict "$system" Failed)"
        says "^stand-in: fresh-[a-z]* of ${system//./\\.} fails\$"
    done
}

@test "a walk that hangs: its step is ended at its own limit, a Timeout, named" {
    RPS_STAND_IN_HANGS=${systems[-1]} fresh_steps 8
    says "$(verdict "${systems[-1]}" Timeout)"
}

@test "a walk that hangs while another fails: the run waits out the hanging one's limit, naming both" {
    RPS_STAND_IN_HANGS=${systems[0]} RPS_STAND_IN_FAILS=${systems[1]} fresh_steps 8
    says "$(verdict "${systems[0]}" Timeout)"
    says "$(verdict "${systems[1]}" Failed)"
}
