# scripts/package's checks of what each artefact holds: the tarball, the
# zip, the .deb and the binary RPM. The fixtures come from a clone of HEAD,
# made once for the file, as scripts/package refuses a work tree with
# changes: the tarball of scripts/package source, and the release build's
# program, which the .deb and the RPM hold with the documents (files.spec.in
# is the RPM's). The clone is then given the work tree's scripts/package,
# so that its checks are the ones tried. Each row plants one fault in a
# copy of a fixture that passes, and names the failure that it must give.
# shellcheck disable=SC2030,SC2031 # bats' run sets status and output for the test that calls it

setup_file() {
    local top=$BATS_TEST_DIRNAME/../..
    export CLONE=$BATS_FILE_TMPDIR/clone STAGED=$BATS_FILE_TMPDIR/staged
    timeout 60 git clone --quiet "$top" "$CLONE"
    (cd "$CLONE" && timeout 60 scripts/package source >/dev/null)
    (cd "$CLONE" && timeout 600 cmake --workflow --preset release >"$BATS_FILE_TMPDIR/release.log") ||
        { tail -n 40 "$BATS_FILE_TMPDIR/release.log"; return 1; }
    cp "$top/scripts/package" "$CLONE/scripts/package"
    VERSION=$("$CLONE/scripts/version") DEBIAN_VERSION=$("$CLONE/scripts/version" debian)
    ARCHITECTURE=$(dpkg --print-architecture)
    MAINTAINER=$(sed -n 's/^Maintainer: *//p' "$CLONE/debian/control")
    export VERSION DEBIAN_VERSION ARCHITECTURE MAINTAINER
    export TARBALL=$CLONE/build/dist/rps-$VERSION.tar.gz

    # The tarball's files, as tar extracts them, with their modes.
    mkdir "$BATS_FILE_TMPDIR/tarball"
    tar -xpzf "$TARBALL" -C "$BATS_FILE_TMPDIR/tarball"

    # What the packages install, stripped and compressed as the
    # distributions' tools leave them.
    mkdir "$STAGED"
    strip -o "$STAGED/rps" "$CLONE/build/release/rps"
    gzip -9n <"$CLONE/build/release/rps.6" >"$STAGED/rps.6.gz"
    gzip -9n <"$CLONE/CHANGELOG.md" >"$STAGED/changelog.gz"
    gzip -9n <"$CLONE/debian/changelog" >"$STAGED/changelog.Debian.gz"
    cp "$CLONE/README.md" "$CLONE/CHANGELOG.md" "$CLONE/LICENSE" "$CLONE/debian/copyright" \
        "$CLONE/packaging/org.example.rps.desktop" "$CLONE/packaging/rps.svg" \
        "$CLONE/packaging/org.example.rps.metainfo.xml" "$STAGED/"

    # The .deb's tree, and the debug symbols' package that goes beside it.
    local root=$BATS_FILE_TMPDIR/deb-root dbgsym=$BATS_FILE_TMPDIR/dbgsym-root
    install -D -m 0755 "$STAGED/rps" "$root/usr/games/rps"
    install -D -m 0644 "$STAGED/rps.6.gz" "$root/usr/share/man/man6/rps.6.gz"
    install -D -m 0644 -t "$root/usr/share/doc/rps" "$STAGED/copyright" "$STAGED/changelog.gz" \
        "$STAGED/changelog.Debian.gz"
    install -D -m 0644 -t "$root/usr/share/applications" "$STAGED/org.example.rps.desktop"
    install -D -m 0644 -t "$root/usr/share/icons/hicolor/scalable/apps" "$STAGED/rps.svg"
    install -D -m 0644 -t "$root/usr/share/metainfo" "$STAGED/org.example.rps.metainfo.xml"
    mkdir -p "$root/DEBIAN" "$dbgsym/DEBIAN"
    printf '%s\n' "Package: rps" "Version: $DEBIAN_VERSION" "Architecture: $ARCHITECTURE" \
        "Maintainer: $MAINTAINER" "Section: games" "Priority: optional" "Depends: libc6 (>= 2.34)" \
        "Description: rock paper scissors against the computer, at the console" \
        " The package checks' fixture." >"$root/DEBIAN/control"
    printf '%s\n' "Package: rps-dbgsym" "Version: $DEBIAN_VERSION" "Architecture: $ARCHITECTURE" \
        "Maintainer: $MAINTAINER" "Section: debug" "Priority: optional" "Depends: rps (= $DEBIAN_VERSION)" \
        "Description: debug symbols for rps" >"$dbgsym/DEBIAN/control"
    mkdir "$BATS_FILE_TMPDIR/dbgsym"
    timeout 60 dpkg-deb --root-owner-group --build "$dbgsym" \
        "$BATS_FILE_TMPDIR/dbgsym/rps-dbgsym_${DEBIAN_VERSION}_$ARCHITECTURE.deb" >/dev/null
}

setup() {
    cd "$BATS_TEST_TMPDIR" || return
}

# check FILE: the work tree's check of FILE, run in the clone.
check() {
    run timeout 120 "$CLONE/scripts/package" check "$1"
}

passes() { # passes FILE
    check "$1"
    [ "$status" -eq 0 ] || { echo "failed, with status $status:"; echo "$output" | tail -n 40; return 1; }
}

# fails MESSAGE FILE: the check fails, and its last words, from its last
# line of its own on, say MESSAGE (a grep pattern): the failure is the one
# that ended it, not a warning before another.
fails() {
    local last
    check "$2"
    [ "$status" -eq 1 ] || { echo "status $status, not 1:"; echo "$output" | tail -n 40; return 1; }
    last=$(awk '/^package: / { said = "" } { said = said $0 "\n" } END { printf "%s", said }' <<<"$output")
    grep -q -e "$1" <<<"$last" || { echo "not ending on $1:"; echo "$output" | tail -n 40; return 1; }
}

# tarball COMMAND...: the tarball's files, changed by COMMAND (run among
# them), packed anew as rps-VERSION.tar.gz.
tarball() {
    cp -a "$BATS_FILE_TMPDIR/tarball" tree
    (cd tree && "$@")
    (cd tree && tar -czf "../rps-$VERSION.tar.gz" -- *)
}

@test "the source tarball, and its files packed anew" {
    passes "$TARBALL"
    tarball true
    passes "$PWD/rps-$VERSION.tar.gz"
}

@test "a tarball lacking a tracked file" {
    tarball rm "rps-$VERSION/doc/rps.6.in"
    fails "^< rps-$VERSION/doc/rps\.6\.in\$" "$PWD/rps-$VERSION.tar.gz"
}

@test "a tarball with a file too many" {
    tarball cp -p "rps-$VERSION/LICENSE" "rps-$VERSION/LICENSE.orig"
    fails "^> rps-$VERSION/LICENSE\.orig\$" "$PWD/rps-$VERSION.tar.gz"
}

@test "a tarball with debian/ in it" {
    tarball cp -pr "$CLONE/debian" "rps-$VERSION/"
    fails "^> rps-$VERSION/debian/control\$" "$PWD/rps-$VERSION.tar.gz"
}

@test "a tarball whose files are under another folder" {
    tarball mv "rps-$VERSION" rps
    fails "rps-$VERSION\.tar\.gz does not hold exactly the tracked files:\$" "$PWD/rps-$VERSION.tar.gz"
}

@test "a tarball with a group-writable file" {
    tarball chmod g+w "rps-$VERSION/README.md"
    fails "holds entries of modes .*-rw-rw-r--" "$PWD/rps-$VERSION.tar.gz"
}

@test "a tarball with a group-writable folder" {
    tarball chmod g+w "rps-$VERSION/doc"
    fails "holds entries of modes .*drwxrwxr-x" "$PWD/rps-$VERSION.tar.gz"
}

# zip FOLDER NAME...: rps.zip of empty files of these names in FOLDER.
zip_of() {
    mkdir -p "zipped/$1"
    local folder=$1 name
    shift
    for name; do
        : >"zipped/$folder/$name"
    done
    rm -f rps.zip
    (cd zipped && timeout 60 zip -q -r -X ../rps.zip "$folder")
}

windows_files=(CHANGELOG.txt LICENSE.txt README.txt rps.exe)

@test "the zip's four files" {
    zip_of "rps-$VERSION-win64" "${windows_files[@]}"
    passes "$PWD/rps.zip"
}

@test "a zip lacking a file" {
    zip_of "rps-$VERSION-win64" CHANGELOG.txt LICENSE.txt rps.exe
    fails "rps\.zip holds:\$" "$PWD/rps.zip"
}

@test "a zip with a file too many" {
    zip_of "rps-$VERSION-win64" "${windows_files[@]}" rps.pdb
    fails "^rps-$VERSION-win64/rps\.pdb\$" "$PWD/rps.zip"
}

@test "a zip whose files are under another folder" {
    zip_of rps-win64 "${windows_files[@]}"
    fails "^rps-win64/rps\.exe\$" "$PWD/rps.zip"
}

# deb COMMAND...: the .deb of the fixture's tree, changed by COMMAND (run in
# it), with rps-dbgsym beside it, both named for the Architecture that it
# then has; its name is in $deb.
deb_of() {
    local architecture
    cp -a "$BATS_FILE_TMPDIR/deb-root" root
    (cd root && "$@")
    architecture=$(sed -n 's/^Architecture: //p' root/DEBIAN/control)
    mkdir -p debs
    deb=$PWD/debs/rps_${DEBIAN_VERSION}_$architecture.deb
    timeout 60 dpkg-deb --root-owner-group --build root "$deb" >/dev/null
    cp "$BATS_FILE_TMPDIR/dbgsym/rps-dbgsym_${DEBIAN_VERSION}_$ARCHITECTURE.deb" \
        "debs/rps-dbgsym_${DEBIAN_VERSION}_$architecture.deb"
    rm -r root
}

# of_architecture ARCH [PROGRAM]: in the tree of deb_of, the package is
# ARCH's, and its program PROGRAM where one is given.
of_architecture() {
    sed -i "s/^Architecture: .*/Architecture: $1/" DEBIAN/control
    [ -z "${2:-}" ] || install -m 0755 "$2" usr/games/rps
}

@test "the .deb of the real program, beside its debug symbols" {
    deb_of true
    passes "$deb"
}

# s390x, whose machine readelf names with a space, and whose package this
# system cannot build: the game cross-built with the project's hardening,
# in a package of that architecture, passes; this machine's program fails
# in the package of each architecture.
@test "a .deb whose program is of another machine than its architecture" {
    local build=$BATS_TEST_TMPDIR/s390x
    (cd "$CLONE" && RPS_ARCH=s390x timeout 600 cmake --preset linux-cross -B "$build" -DBUILD_TESTING=OFF \
        -DRPS_LIBRARY_CHECKS=OFF && timeout 600 cmake --build "$build") >s390x.log 2>&1 ||
        { tail -n 20 s390x.log; return 1; }
    deb_of of_architecture s390x "$build/rps"
    passes "$deb"
    local architecture
    while read -r architecture _; do
        deb_of of_architecture "$architecture"
        fails "^package: .* is not an .* program\$" "$deb"
    done < <(grep -v '^#' "$CLONE/.ci/architectures")
}

@test "a .deb lacking any one of the paths that the check demands" {
    local path
    for path in usr/games/rps usr/share/man/man6/rps.6.gz usr/share/doc/rps/copyright \
        usr/share/doc/rps/changelog.gz usr/share/doc/rps/changelog.Debian.gz \
        usr/share/applications/org.example.rps.desktop usr/share/icons/hicolor/scalable/apps/rps.svg \
        usr/share/metainfo/org.example.rps.metainfo.xml; do
        deb_of rm "$path"
        fails "lacks \./${path//./\\.}; it holds:\$" "$deb"
    done
}

@test "a .deb without the rps-dbgsym package beside it" {
    deb_of true
    rm debs/rps-dbgsym_*
    fails "^package: no rps-dbgsym package beside " "$deb"
}

@test "a .deb that depends on nothing" {
    deb_of sed -i '/^Depends:/d' DEBIAN/control
    fails "does not depend on libc6: \$" "$deb"
}

@test "a .deb that depends on no libc6 by that name, or on another architecture's package" {
    local planted
    for planted in "does not depend on libc6:libc6.1 (>= 2.34)" \
        "does not depend on libc6:libc6-s390x-cross (>= 2.36)" \
        "does not depend on libc6:libc6:s390x (>= 2.36)" \
        "depends on another architecture's package:libc6 (>= 2.34), libgcc-s1-armhf-cross (>= 4.3)" \
        "depends on another architecture's package:libc6 (>= 2.34), libgcc-s1:armhf (>= 4.3)"; do
        deb_of sed -i "s/^Depends: .*/Depends: ${planted#*:}/" DEBIAN/control
        fails "${planted%%:*}: ${planted#*:}\$" "$deb"
    done
}

# rpm_of DEFINITION...: the binary RPM of files.spec.in, with these more
# definitions for rpmbuild (omitted FILE, extra FILE); its name is in $rpm.
rpm_of() {
    local where=$PWD/rpmbuild definition definitions=()
    for definition; do
        definitions+=(--define "$definition")
    done
    mkdir -p "$where/tmp"
    HOME=$where timeout 120 rpmbuild -bb --nodeps --define "_topdir $where" --define "_tmppath $where/tmp" \
        --define "staged $STAGED" --define "rps_version $VERSION" --define "packager $MAINTAINER" \
        --define "_build_id_links none" "${definitions[@]}" "$BATS_TEST_DIRNAME/files.spec.in" \
        >rpmbuild.log 2>&1 || { tail -n 20 rpmbuild.log; return 1; }
    rpm=$(ls "$where"/RPMS/*/rps-"$VERSION"-1.*.rpm)
}

@test "the RPM of the real program and its documents" {
    rpm_of
    passes "$rpm"
}

@test "an RPM lacking a file" {
    rpm_of "omitted %{_mandir}/man6/rps.6.gz"
    fails "rps-$VERSION-1\..*\.rpm holds:\$" "$rpm"
}

@test "an RPM with a file too many" {
    rpm_of "extra %{_datadir}/doc/rps/copyright"
    fails "rps-$VERSION-1\..*\.rpm holds:\$" "$rpm"
}
