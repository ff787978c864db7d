# .ci/sentinel-run, which the harness runs the program tests under: the
# program runs under its address-space limit, and a program that kills
# the processes beside it is told by status 99. The killing program kills
# only inside a PID namespace other than this one, so that a fault of the
# sentinel's namespace cannot reach the machine.

setup() {
    cd "$BATS_TEST_TMPDIR" || return
    RPS_OUTER_PID_NAMESPACE=$(readlink /proc/self/ns/pid)
    export RPS_OUTER_PID_NAMESPACE
}

# program NAME LINE...: a shell program of these lines.
program() {
    local name=$1
    shift
    printf '%s\n' '#!/bin/sh' "$@" >"$name"
    chmod +x "$name"
}

@test "the program runs under the 1 GiB address-space limit, and its status is the run's" {
    program limited 'ulimit -v' 'exit 3'
    run timeout 60 "$BATS_TEST_DIRNAME/../sentinel-run" "$PWD/limited" "$PWD/log"
    [ "$status" -eq 3 ]
    [ "$(cat log)" = 1048576 ]
}

@test "a program that kills the sentinel beside it: status 99" {
    # shellcheck disable=SC2016 # the program's own expansions
    program killer '[ "$(readlink /proc/self/ns/pid)" != "$RPS_OUTER_PID_NAMESPACE" ] || exit 2' 'kill -9 -1'
    run timeout 60 "$BATS_TEST_DIRNAME/../sentinel-run" "$PWD/killer" "$PWD/log"
    [ "$status" -eq 99 ]
    grep -q "^the sentinel was killed" <<<"$output"
}
