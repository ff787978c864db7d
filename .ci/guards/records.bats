# scripts/check-records, against a copy of the records with one fault
# planted in it: it must fail, naming the record at fault. The copy without
# the fault must pass, so that each row fails for its own fault alone.

load helpers

setup() {
    top=$BATS_TEST_DIRNAME/../..
    records=$BATS_TEST_TMPDIR/records
    mkdir -p "$records/scripts" "$records/debian" "$records/packaging"
    cp "$top/CMakeLists.txt" "$top/CHANGELOG.md" "$top/rps.spec" "$top/LICENSE" "$records/"
    cp "$top/scripts/version" "$records/scripts/"
    cp "$top/debian/changelog" "$top/debian/control" "$top/debian/copyright" "$records/debian/"
    cp "$top/packaging/org.example.rps.metainfo.xml" "$records/packaging/"
}

# refuses FILE EDIT MESSAGE: sed's EDIT of FILE fails the check, saying MESSAGE.
refuses() {
    "$top/scripts/check-records" "$records"
    plant "$records/$1" "$2"
    fails "$3" "$top/scripts/check-records" "$records"
}

@test "CMakeLists.txt's version" {
    refuses CMakeLists.txt '/^project(/,/)/s/^\( *VERSION \)[0-9.]*/\19.9.9/' 'project() in CMakeLists.txt has "9.9.9"'
}
@test "rps.spec's Version" {
    refuses rps.spec 's/^Version:.*/Version: 9.9.9/' "rps.spec's Version has \"9.9.9\""
}
@test "rps.spec's newest %changelog date" {
    refuses rps.spec '0,/^\* /s/^\* [A-Z][a-z]* [A-Z][a-z]* [0-9]*/* Fri Jan 1/' "rps.spec's newest %changelog entry has \"20"
}
@test "debian/changelog's newest version" {
    refuses debian/changelog '1s/(\([^)-]*\)-/(9.9.9-/' "debian/changelog's newest entry has \"9.9.9\""
}
@test "debian/changelog's newest date" {
    refuses debian/changelog '0,/^ -- /s/  [A-Z][a-z]*, [0-9]* /  Fri, 1 /' "debian/changelog's newest entry has \"20"
}
@test "debian/changelog's newest entry for UNRELEASED" {
    refuses debian/changelog '1s/ unstable;/ UNRELEASED;/' "newest entry is for UNRELEASED"
}
@test "debian/changelog's newest entry signed by root" {
    refuses debian/changelog '0,/^ -- /s/^ -- [^<]*<[^>]*>/ -- root <root@localhost>/' 'signed by "root <root@localhost>"'
}
@test "debian/changelog's newest entry signed by a part of the maintainer" {
    refuses debian/changelog '0,/^ -- /s/^ -- [^ <]* / -- /' "who is not debian/control's Maintainer"
}
@test "CHANGELOG.md's newest date" {
    refuses CHANGELOG.md '0,/^## \[[0-9]/s/ - [0-9-]*$/ - 2001-01-01/' "CHANGELOG.md's newest entry has \"2001-01-01\""
}
@test "CHANGELOG.md's newest version" {
    refuses CHANGELOG.md '0,/^## \[[0-9]/s/^## \[[0-9.]*\]/## [9.9.9]/' "CHANGELOG.md's newest entry has \"9.9.9\""
}
@test "the metainfo's newest release, of another version" {
    refuses packaging/org.example.rps.metainfo.xml '0,/<release /s/version="[0-9.]*"/version="9.9.9"/' "metainfo.xml are not those of CHANGELOG.md"
}
@test "the metainfo's newest release, of another date" {
    refuses packaging/org.example.rps.metainfo.xml '0,/<release /s/date="[0-9-]*"/date="2001-01-01"/' "metainfo.xml are not those of CHANGELOG.md"
}
@test "the metainfo lacking the releases before its newest" {
    refuses packaging/org.example.rps.metainfo.xml '0,/<release /b; /<release /d' "metainfo.xml are not those of CHANGELOG.md"
}
@test "debian/copyright's text" {
    refuses debian/copyright 's/^ of this software/ of the software/' "Expat text is not LICENSE's"
}
@test "LICENSE's holder" {
    refuses LICENSE 's/The rps authors/Another author/' "holder is .*, not LICENSE's"
}
@test "two records of one version, against three of another: each of the two named" {
    sed -i 's/^Version:.*/Version: 9.9.9/' "$records/rps.spec"
    sed -i '/^project(/,/)/s/^\( *VERSION \)[0-9.]*/\19.9.9/' "$records/CMakeLists.txt"
    fails 'taken as "1\.' "$top/scripts/check-records" "$records"
    says "rps.spec's Version has \"9.9.9\""
    says 'project() in CMakeLists.txt has "9.9.9"'
}
@test "three dates, each its own: no reference, and each named" {
    sed -i '0,/^## \[[0-9]/s/ - [0-9-]*$/ - 2001-01-01/' "$records/CHANGELOG.md"
    sed -i '0,/^ -- /s/  [A-Z][a-z]*, [0-9]* /  Fri, 1 /' "$records/debian/changelog"
    fails "no value is shared" "$top/scripts/check-records" "$records"
    [ "$(grep -c '^check-records:   .* has "' <<<"$output")" -eq 3 ]
}
