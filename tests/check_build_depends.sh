#!/bin/sh
# Every package that debian/control's Build-Depends names, and build-essential,
# which dpkg-buildpackage asks for beside them, is one that
# scripts/install-deps installs: check_build_depends.sh SOURCE_DIR
set -eu
source_dir=$1
needed=$(awk '
    /^Build-Depends:/ { on = 1; sub(/^Build-Depends:/, "") }
    on && /^[^ \t]/ && !/^Build-Depends:/ { on = 0 }
    on { print }' "$source_dir/debian/control" |
    tr ',' '\n' | sed 's/([^)]*)//g; s/<[^>]*>//g; s/^[ \t]*//; s/[ \t]*$//' | grep -v '^$' |
    sed 's/^debhelper-compat$/debhelper/'; echo build-essential)
[ -n "$needed" ] || { echo "debian/control names no Build-Depends"; exit 1; }
installed=$(sh "$source_dir/scripts/install-deps" --dev --list)
missing=0
for package in $needed; do
    printf '%s\n' "$installed" | grep -qx "$package" || {
        echo "scripts/install-deps does not install $package, which building the Debian package needs"
        missing=1
    }
done
exit "$missing"
