#!/usr/bin/env bash
# shellcheck disable=SC2034 # what it sets is for the steps that source it
# What the steps of a fresh system share, sourced by .ci/steps/fresh-walk,
# fresh-sbuild and fresh-guest from the top of the tree:
#   . .ci/fresh/common.sh SYSTEM VENDOR SUITE UPDATES UNTIL STEP
# SYSTEM, VENDOR, SUITE, UPDATES and UNTIL are the row's of .ci/systems. It
# finds the mirror of that vendor, its keyring and the sources of the
# suite, with its updates and security suites where UPDATES is yes, and
# without apt's check of Valid-Until where UNTIL is past; from
# then on the step's output goes to build/fresh/SYSTEM-STEP.log, and what
# `tell` says to the screen too. What the walk and sbuild make lies in
# build/fresh/SYSTEM/: the walk (or the sbuild of a system without one)
# lays it anew, and sbuild after it takes what it made; any other step
# has build/fresh/SYSTEM-STEP/ for its own.
#
# The Debian mirror is the one that this machine's apt sources name (or
# RPS_DEBIAN_MIRROR); another vendor's is the mirror's /VENDOR beside its
# /debian (or RPS_UBUNTU_MIRROR), and its archive key comes from Debian's
# VENDOR-keyring package, fetched and checked through Debian's own key.
system=$1 vendor=$2 suite=$3 updates=$4 until=$5 step=$6
top=build/fresh
# The walk's folder, which sbuild takes too; any other step has its own.
case $step in
walk | sbuild) work=$top/$system ;;
*) work=$top/$system-$step ;;
esac
log=$top/$system-$step.log
mkdir -p "$top"
: >"$log"
exec 3>&1
exec >>"$log" 2>&1

# A line to the log and, on descriptor 3, to the screen.
tell() {
    printf '%s\n' "$system: $step: $*"
    printf '%s\n' "$system: $step: $*" >&3
}
die() {
    tell "$*"
    tail -n 40 "$log" >&3
    tell "the whole log is $log"
    exit 1
}

# The mirror that apt here already takes Debian from, as apt itself reads
# its sources; before apt's first update, the first of its sources that ends
# in /debian.
apt_mirror() { # apt_mirror LABEL
    # shellcheck disable=SC2016 # apt's own field, not the shell's
    apt-get indextargets --format '$(REPO_URI)' "Label: $1" 2>/dev/null | sed 's|/*$||' | sort -u | head -n 1
}
listed_mirror() {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
        sed -n 's/^URIs: *//p; s/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) .*/\2/p' | tr ' ' '\n' |
        sed 's|/*$||' | grep '/debian$' | head -n 1 || true
}
debian_mirror=${RPS_DEBIAN_MIRROR:-$(apt_mirror Debian)}
debian_mirror=${debian_mirror:-$(listed_mirror)}
[ -n "$debian_mirror" ] ||
    die "apt's sources here name no Debian mirror (or apt-get update has not run); give one in RPS_DEBIAN_MIRROR"
security_mirror=${RPS_DEBIAN_SECURITY_MIRROR:-$(apt_mirror Debian-Security)}
# The distribution that debian/changelog names, which sbuild builds for.
upload_suite=$(scripts/version distribution)
# The Debian package's version, by which its files are named.
version=$(scripts/version debian)

# As root a PID namespace is the machine's own kind; anyone else gets one
# inside a user namespace of their own.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(--user --map-root-user)

# Where the mirror's Release files are past their Valid-Until, as .ci/systems
# says, apt takes those of this system without the check.
case $until in
checked) check= ;;
past) check='[check-valid-until=no] ' ;;
*) die "the until of $system in .ci/systems is $until, not checked or past" ;;
esac
case $updates in
yes | no) ;;
*) die "the updates of $system in .ci/systems is $updates, not yes or no" ;;
esac

keyring_options=()
case $vendor in
debian)
    mirror=$debian_mirror
    components=main
    sources=("deb $check$mirror $suite main")
    if [ "$updates" = yes ]; then
        sources+=("deb $check$mirror $suite-updates main")
        [ -z "$security_mirror" ] || sources+=("deb $check$security_mirror $suite-security main")
    fi
    ;;
ubuntu)
    mirror=${RPS_UBUNTU_MIRROR:-${debian_mirror%/debian}/$vendor}
    [ "$mirror" != "$debian_mirror/$vendor" ] ||
        die "no Ubuntu mirror given (RPS_UBUNTU_MIRROR), and the Debian mirror $debian_mirror ends in no /debian for one to stand beside"
    # Debian's $vendor-keyring, checked against Debian's key like any package.
    keys=$top/$system-keyring
    keyring=$keys/usr/share/keyrings/$vendor-archive-keyring.gpg
    if [ ! -f "$keyring" ]; then
        rm -rf "$keys"
        mmdebstrap --quiet --variant=extract --include="$vendor-keyring" stable "$keys" \
            "deb $debian_mirror stable main" || die "could not fetch Debian's $vendor-keyring"
    fi
    keyring_options=(--keyring="$PWD/$keyring")
    components="main universe"
    sources=("deb $check$mirror $suite $components")
    if [ "$updates" = yes ]; then
        sources+=("deb $check$mirror $suite-updates $components" "deb $check$mirror $suite-security $components")
    fi
    ;;
*) die "no archive is known for the vendor $vendor of .ci/systems" ;;
esac

# mirror_serves PATH: the mirror has that file, a Release file, say.
mirror_serves() {
    /usr/lib/apt/apt-helper download-file "$mirror/$1" "$top/$system-$step-probe" >/dev/null 2>&1
}
# The suite, named as such should the mirror lack it.
mirror_serves "dists/$suite/Release" ||
    die "the mirror $mirror serves no suite $suite (it has no dists/$suite/Release): the suite of $system in .ci/systems"

# The one bootstrap of the system, minbase and apt, by mmdebstrap: its first
# customize hook packs it, as it is, for sbuild's chroot, autopkgtest's
# testbed and piuparts' base, none of which then fetch the package lists
# again; the HOOKs given run after it, inside the namespaces, /proc, /sys
# and /dev that mmdebstrap sets up, and the system is gone once they end.
# Anyone but root needs a subordinate id range in /etc/subuid and
# /etc/subgid (see HACKING.md), which mmdebstrap and sbuild take.
base=$PWD/$work/base/minbase.tar.gz
bootstrap() { # bootstrap [HOOK...]
    mkdir -p "$work/base"
    [ "$(id -u)" -eq 0 ] || chmod 1777 "$work/base"
    # shellcheck disable=SC2016 # mmdebstrap's hook gets the system's folder as $1
    local pack='tar --numeric-owner --one-file-system --exclude=./dev/* -C "$1" -czf '
    mmdebstrap --variant=minbase --include=apt --mode=unshare "${keyring_options[@]}" \
        --customize-hook="$pack$(printf '%q' "$base") ." "${@/#/--customize-hook=}" \
        "$suite" /dev/null "${sources[@]}"
}

# A clean clone of HEAD in build/fresh/SYSTEM/clone, laid anew with the
# system's folder, from which the system's packages are made, so that
# nothing writes into this tree's build/dist while CI's other steps use it.
start_anew() {
    rm -rf "$work"
    mkdir -p "$work/tmp" "$work/dist"
    # mmdebstrap's root, another user than the one who runs this (a
    # subordinate id, unless that is root), hands the packages out into dist.
    [ "$(id -u)" -eq 0 ] || chmod 1777 "$work/tmp" "$work/dist"
    git clone --quiet --no-hardlinks . "$work/clone"
}
export TMPDIR=$PWD/$work/tmp
