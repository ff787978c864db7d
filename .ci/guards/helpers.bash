# What every guard file loads (load helpers): the twin that faults are
# planted in, the plant, and the verdict on what a check makes of one.
# shellcheck disable=SC2154 # status and output: bats' run sets them

# twin [DIR]: a clone of the project's HEAD in DIR (the test's own folder
# by default), sharing no files with it, with the build folder that
# .ci/run makes, its path in $twin.
twin() {
    twin=${1:-$BATS_TEST_TMPDIR}/twin
    timeout 60 git clone --quiet --no-hardlinks "$BATS_TEST_DIRNAME/../.." "$twin"
    mkdir "$twin/build"
}

# commit: what was planted in the twin, committed, for the checks that
# take HEAD.
commit() {
    git -C "$twin" -c user.name=guard -c user.email=guard@rps.invalid commit --quiet --all --message planted
}

# planted FILE SED: a twin of HEAD (twin) whose FILE sed's SED changed,
# committed.
planted() {
    twin "$BATS_TEST_TMPDIR"
    plant "$twin/$1" "$2"
    commit
}

# plant FILE SED: FILE changed by sed's SED, which must change it.
plant() {
    cp "$1" "$1.before"
    sed -i "$2" "$1"
    if cmp -s "$1" "$1.before"; then
        echo "the plant in $1 changed nothing: $2"
        return 1
    fi
    rm "$1.before"
}

# fails PATTERN COMMAND...: COMMAND, within its time, fails (any status but 0)
# and says PATTERN (grep's); else the end of what it said is shown.
fails() {
    local pattern=$1
    shift
    run timeout --kill-after=5 600 "$@"
    if [ "$status" -eq 0 ]; then
        echo "status 0, from $*:"
        tail -n 60 <<<"$output"
        return 1
    fi
    says "$pattern"
}

# says PATTERN: what the last command run said holds PATTERN (grep's).
says() {
    if ! grep -q -e "$1" <<<"$output"; then
        echo "not saying $1:"
        tail -n 60 <<<"$output"
        return 1
    fi
}
