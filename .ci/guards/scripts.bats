# The helpers of scripts/ that judge by code of ours, each run as CI runs
# it, on a twin of the tree with one fault planted: it must fail, saying so.

# shellcheck disable=SC2154 # twin: helpers.bash sets it

load helpers

setup() {
    twin
    cd "$twin" || return
}

@test "benchmark: a game that costs a quarter more than the C dialogue" {
    # 7000 turns of about six instructions, beside the C dialogue's 180000
    # or so: past the limit, and well short of a laxer one such as 1.5.
    plant src/main.cpp 's/^    return playThenHold/    for (volatile int spent = 0; spent < 7000; spent = spent + 1) {\n    }\n&/'
    fails "^ratio: *1\.[1-4]" scripts/benchmark
}

@test "version: a project() without its version" {
    plant CMakeLists.txt '/^project(/,/)/s/[[:space:]]VERSION[[:space:]][[:space:]]*[0-9.]*//'
    fails "^version: none found in project() in CMakeLists.txt\$" scripts/version
}

@test "version: a record that it does not read" {
    fails "^usage: " scripts/version no-such-record
}
