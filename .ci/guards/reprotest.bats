# .ci/reprotest-verdict, on logs of reprotest's shape: what reprotest says
# it compared must be the variations and the artefacts asked for.

setup() {
    verdict=$BATS_TEST_DIRNAME/../reprotest-verdict
    log=$BATS_TEST_TMPDIR/reprotest.log
    # A run that varied time and the umask and left user_group fixed.
    printf '%s\n' 'INFO:reprotest:build "experiment-1": vary time, FIX user_group, vary umask, ' \
        'Reproduction successful' "$(printf '%064d' 0)  ./build/dist/rps.tar.gz" >"$log"
    "$verdict" "$log" -user_group build/dist/rps.tar.gz
}

@test "a run that left a variation fixed" {
    sed -i 's/vary umask/FIX umask/' "$log"
    run "$verdict" "$log" -user_group build/dist/rps.tar.gz
    [ "$status" -eq 1 ]
    [ "$output" = "reprotest: the experiment left umask fixed" ]
}

@test "a run that compared another artefact" {
    run "$verdict" "$log" -user_group build/dist/rps.zip
    [ "$status" -eq 1 ]
    grep -q '^reprotest compared:' <<<"$output"
}

@test "a run that compared one artefact of two" {
    run "$verdict" "$log" -user_group "build/dist/rps.tar.gz build/dist/rps.zip"
    [ "$status" -eq 1 ]
    grep -q '^reprotest compared:' <<<"$output"
}

@test "a run that did not reproduce" {
    sed -i 's/^Reproduction successful$/Reproduction failed/' "$log"
    run "$verdict" "$log" -user_group build/dist/rps.tar.gz
    [ "$status" -eq 1 ]
}

@test "a run that varied nothing" {
    sed -i 's/vary time, FIX user_group, vary umask, /FIX time, /' "$log"
    run "$verdict" "$log" -user_group,-time build/dist/rps.tar.gz
    [ "$status" -eq 1 ]
    [ "$output" = "reprotest: no experiment varied anything" ]
}
