#!/bin/sh
# Checks that every compile and the link of a build carry each hardening flag
# that the distribution's own packages get: what dpkg-buildflags gives with
# hardening=+all and not with hardening=-all, so that its other flags
# (debugging, optimisation, reproducible builds, and a vendor's own, such as
# Ubuntu's frame pointers) are left out. Reads the build's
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
flags() { # flags KIND HARDENING
    env -u DEB_BUILD_OPTIONS DEB_BUILD_MAINT_OPTIONS="hardening=$2" dpkg-buildflags --get "$1"
}
for kind in CPPFLAGS CXXFLAGS LDFLAGS; do
    unhardened=" $(flags "$kind" -all) "
    for flag in $(flags "$kind" +all); do
        case $unhardened in
        *" $flag "*) continue ;;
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
