#!/bin/sh
# Checks that every compile and the link of a build carry each hardening flag
# that Debian's own packages get (dpkg-buildflags with hardening=+all), but
# those that serve debugging, optimisation (Ubuntu's link-time optimisation
# among them) and reproducible builds. Reads the build's
# commands, the link last, as `ninja -t commands TARGET` prints them.
#   ninja -C BUILD_DIR -t commands TARGET | check_hardening.sh
set -eu
commands=$(cat)
compiles=$(printf '%s\n' "$commands" | grep -e ' -c ' || true)
link=$(printf '%s\n' "$commands" | tail -n 1)
[ -n "$compiles" ] || { echo "no compile command"; exit 1; }

missing=0
need() { # need FLAG LINE NAME; a higher level of fortification serves as well
    case $1 in
    -D_FORTIFY_SOURCE=*)
        level=${1#-D_FORTIFY_SOURCE=}
        for given in $2; do
            case $given in
            -D_FORTIFY_SOURCE=*) [ "${given#-D_FORTIFY_SOURCE=}" -ge "$level" ] && return 0 ;;
            esac
        done
        ;;
    esac
    case " $2 " in
    *" $1 "*) ;;
    *)
        echo "$3 lacks $1: $2" | cut -c 1-300
        missing=1
        ;;
    esac
}
for kind in CPPFLAGS CXXFLAGS LDFLAGS; do
    for flag in $(env -u DEB_BUILD_OPTIONS DEB_BUILD_MAINT_OPTIONS=hardening=+all \
        dpkg-buildflags --get "$kind"); do
        case $flag in
        -g | -O2 | -flto=* | -ffat-lto-objects | -ffile-prefix-map=* | -Wdate-time) continue ;;
        esac
        if [ "$kind" = LDFLAGS ]; then
            need "$flag" "$link" "the link"
        else
            # Fed from a here-document, the loop runs in this shell, which
            # keeps what need() finds.
            while IFS= read -r line; do
                need "$flag" "$line" "a compile"
            done <<LINES
$compiles
LINES
        fi
    done
done
exit "$missing"
