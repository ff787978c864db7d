# The steps that build and run the game's tools, fuzz and harness, each run
# as CI runs it on a twin of the tree with one fault planted: it must fail,
# saying so. The slow steps, untested-cross and windows-repeat, run with
# stand-ins for cmake and ctest (system-stand-in), and what those were asked
# is read from its log.

bats_require_minimum_version 1.5.0

load helpers

setup() {
    cd "$BATS_TEST_TMPDIR" || return
    export RPS_STAND_IN_LOG=$PWD/asked
    : >asked
}

@test "fuzz: a fuzz target that crashes" {
    planted tests/fuzz_match.cpp 's/^    picksTaken = 0;$/    std::abort();/'
    fails "^fuzz: scripts/fuzz failed" twin/.ci/steps/fuzz
    says "ERROR: libFuzzer: deadly signal"
}

@test "harness: program tests that pass against any program" {
    # Two, as gtest counts one test apart.
    # shellcheck disable=SC2016 # sed's own $
    planted tests/program_tests.cpp '$a TEST(Planted, ChecksNothing) {}\nTEST(Planted, ChecksNothingEither) {}'
    fails "^harness: missing: some program tests passed" twin/.ci/steps/harness
    says "Planted\.ChecksNothing"
}

@test "harness: program tests that start another program than the build's" {
    planted tests/CMakeLists.txt 's|ITEMS $<TARGET_FILE:rps>)|ITEMS /bin/false)|'
    fails "^harness: missing: no .* the tests met another program" twin/.ci/steps/harness
}

@test "harness: program tests that collect a runaway's output without bound" {
    planted tests/program_tests.cpp 's/^constexpr std::size_t outputLimit = std::size_t{32} << 20;$/constexpr std::size_t outputLimit = std::size_t{1} << 40;/'
    fails "^harness: runaway: " twin/.ci/steps/harness
}

@test "harness: failure messages that show a runaway's output at length" {
    planted tests/text_compare.h 's/^    constexpr std::size_t window = 64;$/    constexpr std::size_t window = 16384;/'
    fails "^harness: runaway: the failure messages came to [0-9]* bytes" twin/.ci/steps/harness
}

# stand_ins PROGRAM...: each PROGRAM on PATH is system-stand-in, which
# notes what it is asked and does nothing.
stand_ins() {
    mkdir -p bin
    local program
    for program; do
        ln -s "$BATS_TEST_DIRNAME/system-stand-in" "bin/$program"
    done
}

@test "untested-cross: the Windows build and each architecture's, with their runners hidden" {
    twin
    stand_ins cmake
    # Runners that run until they are hidden.
    cp /bin/true bin/wine
    cp /bin/true bin/guard-qemu
    PATH=$PWD/bin:$PATH run timeout 60 twin/.ci/steps/untested-cross guard=guard-qemu
    [ "$status" -eq 0 ] || { echo "$output"; return 1; }
    diff - asked <<'END'
cmake --preset windows -B build/windows-untested -DBUILD_TESTING=OFF
cmake --build build/windows-untested
cmake --preset linux-cross -B build/guard-untested -DBUILD_TESTING=OFF
cmake --build build/guard-untested
END
}

@test "windows-repeat: the Windows tests, eight at a time, three times over" {
    twin
    stand_ins cmake ctest
    PATH=$PWD/bin:$PATH run timeout 60 twin/.ci/steps/windows-repeat
    [ "$status" -eq 0 ] || { echo "$output"; return 1; }
    grep -qx "ctest --preset windows -j8 --repeat until-fail:3" asked || { cat asked; return 1; }
}

@test "linux-cross: a build of this machine's program, not the architecture's" {
    twin
    mkdir twin/build/linux-arm64
    cp /bin/true twin/build/linux-arm64/rps
    stand_ins cmake
    PATH=$PWD/bin:$PATH fails "^linux-cross: build/linux-arm64/rps is an .* program, not AArch64\$" \
        twin/.ci/steps/linux-cross arm64 AArch64
}
