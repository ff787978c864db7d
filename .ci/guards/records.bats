# scripts/check-records, against a copy of the records with one fault
# planted in it: it must fail, naming the record at fault. The copy without
# the fault must pass, so that each row fails for its own fault alone.

setup() {
    top=$BATS_TEST_DIRNAME/../..
    records=$BATS_TEST_TMPDIR/records
    mkdir -p "$records/scripts" "$records/debian" "$records/packaging"
    cp "$top/CMakeLists.txt" "$top/CHANGELOG.md" "$top/rps.spec" "$top/LICENSE" "$records/"
    cp "$top/scripts/version" "$records/scripts/"
    cp "$top/debian/changelog" "$top/debian/control" "$top/debian/copyright" "$records/debian/"
    cp "$top/packaging/org.example.rps.metainfo.xml" "$records/packaging/"
}

# plant FILE EDIT MESSAGE: sed's EDIT of FILE fails the check, saying MESSAGE.
plant() {
    "$top/scripts/check-records" "$records"
    cp "$records/$1" "$BATS_TEST_TMPDIR/before"
    sed -i "$2" "$records/$1"
    ! cmp -s "$records/$1" "$BATS_TEST_TMPDIR/before"
    run "$top/scripts/check-records" "$records"
    [ "$status" -eq 1 ]
    grep -q -e "$3" <<<"$output" || { echo "$output"; return 1; }
}

@test "CMakeLists.txt's version" {
    plant CMakeLists.txt '/^project(/,/)/s/^\( *VERSION \)[0-9.]*/\19.9.9/' 'project() in CMakeLists.txt has "9.9.9"'
}
@test "rps.spec's Version" {
    plant rps.spec 's/^Version:.*/Version: 9.9.9/' "rps.spec's Version has \"9.9.9\""
}
@test "rps.spec's newest %changelog date" {
    plant rps.spec '0,/^\* /s/^\* [A-Z][a-z]* [A-Z][a-z]* [0-9]*/* Fri Jan 1/' "rps.spec's newest %changelog entry has \"20"
}
@test "debian/changelog's newest version" {
    plant debian/changelog '1s/(\([^)-]*\)-/(9.9.9-/' "debian/changelog's newest entry has \"9.9.9\""
}
@test "debian/changelog's newest date" {
    plant debian/changelog '0,/^ -- /s/  [A-Z][a-z]*, [0-9]* /  Fri, 1 /' "debian/changelog's newest entry has \"20"
}
@test "debian/changelog's newest entry for UNRELEASED" {
    plant debian/changelog '1s/ unstable;/ UNRELEASED;/' "newest entry is for UNRELEASED"
}
@test "debian/changelog's newest entry signed by root" {
    plant debian/changelog '0,/^ -- /s/^ -- [^<]*<[^>]*>/ -- root <root@localhost>/' 'signed by "root <root@localhost>"'
}
@test "CHANGELOG.md's newest date" {
    plant CHANGELOG.md '0,/^## \[[0-9]/s/ - [0-9-]*$/ - 2001-01-01/' "CHANGELOG.md's newest entry has \"2001-01-01\""
}
@test "CHANGELOG.md's newest version" {
    plant CHANGELOG.md '0,/^## \[[0-9]/s/^## \[[0-9.]*\]/## [9.9.9]/' "CHANGELOG.md's newest entry has \"9.9.9\""
}
@test "the metainfo's newest release, of another version" {
    plant packaging/org.example.rps.metainfo.xml '0,/<release /s/version="[0-9.]*"/version="9.9.9"/' "metainfo.xml are not those of CHANGELOG.md"
}
@test "the metainfo's newest release, of another date" {
    plant packaging/org.example.rps.metainfo.xml '0,/<release /s/date="[0-9-]*"/date="2001-01-01"/' "metainfo.xml are not those of CHANGELOG.md"
}
@test "the metainfo lacking the releases before its newest" {
    plant packaging/org.example.rps.metainfo.xml '0,/<release /b; /<release /d' "metainfo.xml are not those of CHANGELOG.md"
}
@test "debian/copyright's text" {
    plant debian/copyright 's/^ of this software/ of the software/' "Expat text is not LICENSE's"
}
@test "LICENSE's holder" {
    plant LICENSE 's/The rps authors/Another author/' "holder is .*, not LICENSE's"
}
@test "two records of one version, against three of another: each of the two named" {
    sed -i 's/^Version:.*/Version: 9.9.9/' "$records/rps.spec"
    sed -i '/^project(/,/)/s/^\( *VERSION \)[0-9.]*/\19.9.9/' "$records/CMakeLists.txt"
    run "$top/scripts/check-records" "$records"
    [ "$status" -eq 1 ]
    grep -q 'taken as "1\.' <<<"$output"
    grep -q "rps.spec's Version has \"9.9.9\"" <<<"$output"
    grep -q 'project() in CMakeLists.txt has "9.9.9"' <<<"$output"
}
@test "three dates, each its own: no reference, and each named" {
    sed -i '0,/^## \[[0-9]/s/ - [0-9-]*$/ - 2001-01-01/' "$records/CHANGELOG.md"
    sed -i '0,/^ -- /s/  [A-Z][a-z]*, [0-9]* /  Fri, 1 /' "$records/debian/changelog"
    run "$top/scripts/check-records" "$records"
    [ "$status" -eq 1 ]
    grep -q "no value is shared" <<<"$output"
    [ "$(grep -c '^check-records:   .* has "' <<<"$output")" -eq 3 ]
}
