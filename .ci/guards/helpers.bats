# The guards' own verdicts (helpers.bash), each given a check that names
# the fault but passes, or fails for another: the row must fail.

load helpers

setup() {
    cd "$BATS_TEST_TMPDIR" || return
}

@test "fails: a check that names the fault but exits 0, or that fails saying another" {
    if fails "the fault" sh -c 'echo "the fault"'; then
        echo "fails took status 0 for a failure"
        return 1
    fi
    if fails "the fault" sh -c 'echo "another"; exit 1'; then
        echo "fails took another fault for the one planted"
        return 1
    fi
    fails "the fault" sh -c 'echo "the fault"; exit 1'
}

@test "plant: an edit that changes nothing" {
    echo line >file
    if plant file 's/other/planted/'; then
        echo "plant took an edit that changed nothing"
        return 1
    fi
    plant file 's/line/planted/'
    [ "$(cat file)" = planted ]
}
