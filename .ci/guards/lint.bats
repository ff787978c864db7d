# scripts/lint, as CI's lint step runs it, on a twin of the tree with one
# fault planted for each of its parts: each part must say FAILED, naming
# what it found, and the lint must fail. That the real tree passes is the
# lint step's own verdict. One run holds every plant, as each part reads
# files that the others leave alone; a part dropped from the lint's loop,
# a check whose status is lost, or one that reads fewer files than it
# should, leaves its plant unreported.
# shellcheck disable=SC2016 # the plants are sed's scripts, not the shell's

load helpers

setup_file() {
    twin "$BATS_FILE_TMPDIR"
    cd "$BATS_FILE_TMPDIR/twin" || return
    plant rps.spec 's/^Version: .*/Version: 9.9.9/'
    # A warning, not an error, in a bash script and in a /bin/sh one.
    plant .ci/steps/readme-test '$a planted_bash=1'
    plant scripts/readme-command '$a planted_sh=1'
    plant src/rules.cpp '0,/^    return secondWins;$/s//       return secondWins;/'
    plant tests/entry_tests.cpp '$a int* plantedPointer = 0;'
    # A source that the lint's build does not compile, so that clang-tidy
    # would not read it.
    echo 'int planted = 0;' >tests/planted_tests.cpp
    git add tests/planted_tests.cpp
    plant README.md 's/the game says `[^`]*`/the game says `a text of its own`/'
    plant scripts/play-match 's/if \[ "\$status" -ne 0 \]; then/if [ "$status" -gt 1 ]; then/'
    plant packaging/org.example.rps.desktop 's/^Terminal=true$/Terminal=yes/'
    plant packaging/org.example.rps.metainfo.xml 's|<metadata_license>MIT<|<metadata_license>GPL-2.0+<|'
    plant debian/salsa-ci.yml 's/^variables:$/variables: [/'
    local status=0
    timeout 600 scripts/lint >"$BATS_FILE_TMPDIR/lint.log" 2>&1 || status=$?
    echo "$status" >"$BATS_FILE_TMPDIR/status"
}

# lint_says PART PATTERN: the lint says that PART FAILED, and PATTERN (grep's).
lint_says() {
    local log=$BATS_FILE_TMPDIR/lint.log
    if ! grep -qx "lint: $1 FAILED" "$log" || ! grep -q -e "$2" "$log"; then
        echo "the lint did not say $1 FAILED with $2:"
        head -c 4000 "$log"
        return 1
    fi
}

@test "the lint fails, naming every part" {
    [ "$(cat "$BATS_FILE_TMPDIR/status")" -eq 1 ] || { head -c 4000 "$BATS_FILE_TMPDIR/lint.log"; return 1; }
    lint_says records "records"
    grep -qx "lint: failed: records shellcheck clang-format clang-tidy guides play-match desktop salsa-ci" "$BATS_FILE_TMPDIR/lint.log"
}

@test "a version that one record alone gives" { lint_says records "rps.spec"; }

@test "a shellcheck warning in a bash script" { lint_says shellcheck "In \.ci/steps/readme-test line"; }

@test "a shellcheck warning in a /bin/sh script" { lint_says shellcheck "In scripts/readme-command line"; }

@test "a misformatted line" { lint_says clang-format "src/rules.cpp"; }

@test "a finding of clang-tidy's" { lint_says clang-tidy "entry_tests.cpp.*modernize-use-nullptr"; }

@test "a source that clang-tidy would not read" { lint_says clang-tidy "tests/planted_tests.cpp is not in"; }

@test "a guide that no longer quotes a text of the game" { lint_says guides "README.md does not quote"; }

@test "play-match passing a game that fails" { lint_says play-match "play-match passes"; }

@test "a desktop entry that desktop-file-validate refuses" { lint_says desktop "org.example.rps.desktop: error"; }

@test "metainfo that appstreamcli refuses" { lint_says desktop "metadata-license-invalid"; }

@test "a salsa-ci.yml that does not parse" { lint_says salsa-ci "debian/salsa-ci.yml"; }
