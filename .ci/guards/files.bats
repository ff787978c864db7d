# scripts/package's comparison of what each artefact holds with what
# packaging/contents declares for its kind (with git's files, for the
# source tarball). The artefacts are HEAD's, made once for the file by
# scripts/package in a twin; each row plants a fault, in an artefact or in
# a declaration, and the check must fail with diff's line for it.
# shellcheck disable=SC2030,SC2031 # bats' run sets status and output for the test that calls it

load helpers

setup_file() {
    twin "$BATS_FILE_TMPDIR"
    cd "$BATS_FILE_TMPDIR/twin" || return
    local kind
    for kind in deb rpm; do
        timeout 600 scripts/package "$kind" >"$BATS_FILE_TMPDIR/$kind.log" 2>&1 ||
            { tail -n 40 "$BATS_FILE_TMPDIR/$kind.log"; return 1; }
    done
    export CLONE=$PWD
    VERSION=$(scripts/version) DEBIAN_VERSION=$(scripts/version debian) ARCHITECTURE=$(dpkg --print-architecture)
    export VERSION DEBIAN_VERSION ARCHITECTURE
    # The zip's four files, empty, under its folder, as Info-ZIP packs them.
    mkdir -p "$BATS_FILE_TMPDIR/zipped/rps-$VERSION-win64"
    touch "$BATS_FILE_TMPDIR/zipped/rps-$VERSION-win64/"{CHANGELOG.txt,LICENSE.txt,README.txt,rps.exe}
    (cd "$BATS_FILE_TMPDIR/zipped" && timeout 60 zip -q -r -X -D "$BATS_FILE_TMPDIR/rps.zip" "rps-$VERSION-win64")
}

setup() {
    cd "$BATS_TEST_TMPDIR" || return
    dist=$CLONE/build/dist package=$CLONE/scripts/package
    # Each kind's artefact, by the name of its declaration.
    declare -gA artefact=([rps.deb]="$dist/rps_${DEBIAN_VERSION}_$ARCHITECTURE.deb"
        [rps-dbgsym.deb]="$dist/rps-dbgsym_${DEBIAN_VERSION}_$ARCHITECTURE.deb"
        [rps.dsc]="$dist/rps_$DEBIAN_VERSION.dsc" [rps.src.rpm]="$dist/rps-$VERSION-1.src.rpm"
        [rps.rpm]="$dist/rps-$VERSION-1.x86_64.rpm" [rps-debuginfo.rpm]="$dist/rps-debuginfo-$VERSION-1.x86_64.rpm"
        [rps.zip]="$BATS_FILE_TMPDIR/rps.zip")
}

# What a row planted in the twin's files goes with it.
teardown() {
    git -C "$CLONE" checkout --quiet -- .
}

@test "every artefact as scripts/package made it" {
    run timeout 600 "$package" check "$dist/rps-$VERSION.tar.gz" "${artefact[@]}"
    [ "$status" -eq 0 ] || { echo "status $status:"; tail -n 60 <<<"$output"; return 1; }
}

@test "a line planted in each declaration: the check of its artefact names it" {
    local kind declared
    for kind in "${!artefact[@]}"; do
        declared=$CLONE/packaging/contents/$kind
        echo "planted in $kind" >>"$declared"
        # After one that passes, so that every file given is checked.
        fails "^-planted in $kind\$" "$package" check "$dist/rps-$VERSION.tar.gz" "${artefact[$kind]}"
        git -C "$CLONE" checkout --quiet -- "$declared"
    done
    # The debug symbols' package, as the check of the .deb beside it reads it.
    echo "planted in rps-dbgsym.deb" >>"$CLONE/packaging/contents/rps-dbgsym.deb"
    fails "^-planted in rps-dbgsym.deb\$" "$package" check "${artefact[rps.deb]}"
}

# tarball COMMAND...: the source tarball's files, changed by COMMAND (run
# among them), packed anew as rps-VERSION.tar.gz.
tarball() {
    rm -rf tree && mkdir tree
    tar -xpzf "$dist/rps-$VERSION.tar.gz" -C tree
    (cd tree && "$@")
    (cd tree && tar -czf "../rps-$VERSION.tar.gz" -- *)
}

@test "a tarball that is not HEAD's files with their modes" {
    local row
    for row in "rm rps-$VERSION/doc/rps.6.in|^--rw-r--r-- rps-$VERSION/doc/rps\.6\.in\$" \
        "cp -p rps-$VERSION/LICENSE rps-$VERSION/LICENSE.orig|^+-rw-r--r-- rps-$VERSION/LICENSE\.orig\$" \
        "cp -pr $CLONE/debian rps-$VERSION/|^+-rw-r--r-- rps-$VERSION/debian/control\$" \
        "chmod g+w rps-$VERSION/README.md|^+-rw-rw-r-- rps-$VERSION/README\.md\$" \
        "chmod g+w rps-$VERSION/doc|^+drwxrwxr-x rps-$VERSION/doc/\$"; do
        read -ra command <<<"${row%%|*}"
        tarball "${command[@]}"
        fails "${row#*|}" "$package" check "$PWD/rps-$VERSION.tar.gz"
    done
}

# deb EDIT: the .deb of this machine, unpacked, changed by the shell
# command EDIT (run in its tree), and built anew, with its rps-dbgsym
# beside it, both named for the architecture that it then has, in $deb.
deb_of() {
    local architecture
    rm -rf root debs && mkdir debs
    dpkg-deb --raw-extract "${artefact[rps.deb]}" root
    (cd root && eval "$1")
    architecture=$(sed -n 's/^Architecture: //p' root/DEBIAN/control)
    deb=$PWD/debs/rps_${DEBIAN_VERSION}_$architecture.deb
    timeout 60 dpkg-deb --root-owner-group --build root "$deb" >/dev/null
    cp "${artefact[rps-dbgsym.deb]}" "debs/rps-dbgsym_${DEBIAN_VERSION}_$architecture.deb"
}

@test "a .deb that does not hold what its architecture's lines declare" {
    local row
    for row in "rm usr/share/metainfo/org.example.rps.metainfo.xml|^--rw-r--r-- root/root \./usr/share/metainfo/" \
        "chmod 0775 usr/games/rps|^+-rwxrwxr-x root/root \./usr/games/rps\$" \
        "sed -i 's/^Depends: .*/Depends: libc6 (>= 2.34), libgcc-s1-armhf-cross/' DEBIAN/control|^+Depends: libc6, libgcc-s1-armhf-cross\$" \
        "sed -i 's/^Depends: .*/Depends: libc6:s390x (>= 2.36)/' DEBIAN/control|^+Depends: libc6:s390x\$" \
        "sed -i 's/^Architecture: .*/Architecture: s390x/' DEBIAN/control|^-\./usr/games/rps: IBM S/390, needing libc\.so\.6\$"; do
        deb_of "${row%%|*}"
        fails "${row#*|}" "$package" check "$deb"
    done
}

@test "a .deb without the rps-dbgsym package beside it" {
    deb_of true
    rm debs/rps-dbgsym_*
    fails "^package: no rps-dbgsym package beside " "$package" check "$deb"
}

@test "a zip that does not hold the four files under its folder" {
    local row
    for row in "rm rps-$VERSION-win64/README.txt|^-rps-$VERSION-win64/README\.txt\$" \
        "touch rps-$VERSION-win64/rps.pdb|^+rps-$VERSION-win64/rps\.pdb\$" \
        "mv rps-$VERSION-win64 rps-win64|^+rps-win64/rps\.exe\$"; do
        rm -rf zipped rps.zip && cp -r "$BATS_FILE_TMPDIR/zipped" zipped
        read -ra command <<<"${row%%|*}"
        (cd zipped && "${command[@]}" && timeout 60 zip -q -r -X -D ../rps.zip -- *)
        fails "${row#*|}" "$package" check "$PWD/rps.zip"
    done
}

@test "an RPM whose rps.spec leaves out the licence" {
    planted rps.spec '/^%license /d'
    fails "^--rw-r--r-- root/root /usr/share/licenses/rps/LICENSE\$" "$BATS_TEST_TMPDIR/twin/scripts/package" rpm
}
