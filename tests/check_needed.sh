#!/bin/sh
# Fails unless the program needs the C library alone: libc.so.6 and, where
# the program names it, the C library's own dynamic loader (on arm64 the
# stack protector's guard lives there). Run as: check_needed.sh PROGRAM
set -eu
needed=$(readelf --dynamic "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
loader=$(readelf --program-headers "$1" | sed -n 's/.*program interpreter: \(.*\)\]/\1/p')
loader=${loader##*/}
printf '%s\n' "$needed" | grep -qx libc.so.6 || { echo "does not need libc.so.6: $needed"; exit 1; }
for library in $needed; do
    case $library in
    libc.so.6 | "$loader") ;;
    *)
        echo "needs $library as well as the C library"
        exit 1
        ;;
    esac
done
