#!/usr/bin/env bash
# Runs a command in Debian 13 (Qt 6.8, GCC 14, MinGW-w64 12, Wine 10), in the source tree: on a
# Debian 13 host the host itself; on another, as root, in a Debian 13 system made with mmdebstrap
# from Debian's archive, with what `scripts/install-deps.sh test` and `windows-tools` install.
#   scripts/debian13-run.sh CMD [ARG...]
# The system is cached in the folder KVARILAN_SYSTEM_CACHE_DIR names, by default the one of
# KVARILAN_CACHE_DIR (/var/cache/kvarilan), as debian13-<key>, the key
# covering the archive's suites, install-deps.sh (its package lists) and the ISO week: a week
# later, or with another package list, a new system is made and the old ones removed. Within the
# week it is reused as it is, without apt, so that every run of the week tests on the same
# packages and needs no network. Each run works on an overlay of it, which is thrown away: the
# cached system is never written to after it was made. The source tree and KVARILAN_CACHE_DIR
# are bound in at their own paths (what is built there stays); the environment inside is a plain one
# with the KVARILAN_* variables and the build's and tests' parallel levels of the caller. Mounts
# stay in a mount namespace of the script's own.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
cache=${KVARILAN_CACHE_DIR:-/var/cache/kvarilan}
systems=${KVARILAN_SYSTEM_CACHE_DIR:-$cache}
(($# > 0)) || { echo "usage: $0 CMD [ARG...]" >&2; exit 2; }

if [[ $(. /etc/os-release && echo "${VERSION_ID:-}") == 13 ]]; then
    exec "$@"
fi
if [[ $(id -u) -ne 0 ]]; then
    echo "debian13-run: making and entering the Debian 13 system needs root" >&2
    exit 1
fi
if [[ -z ${KVARILAN_DEBIAN13_NAMESPACE:-} ]]; then
    KVARILAN_DEBIAN13_NAMESPACE=1 exec unshare -m --propagation private "$0" "$@"
fi
unset KVARILAN_DEBIAN13_NAMESPACE

mirror=http://deb.debian.org/debian
sources=("deb $mirror trixie main" "deb $mirror trixie-updates main"
         "deb http://deb.debian.org/debian-security trixie-security main")
key=$( (printf '%s\n' "${sources[@]}"; cat scripts/install-deps.sh; date -u +%G-W%V) |
    sha256sum | cut -c1-16)
system=$systems/debian13-$key
mkdir -p "$cache" "$systems"
work=$(mktemp -d -p /var/tmp)
# The mounts go first, lest the source tree bound in be emptied with the rest.
trap 'umount -R -l "$work/root" 2>/dev/null; rm -rf --one-file-system "$work"' EXIT
# The environment commands get inside: nothing of the host's but the project's own settings.
inside_env=(env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
            HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive
            ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL}
            ${CTEST_PARALLEL_LEVEL:+CTEST_PARALLEL_LEVEL=$CTEST_PARALLEL_LEVEL}
            ${CI:+CI=$CI} KVARILAN_CACHE_DIR="$cache")
while IFS= read -r variable; do
    [[ $variable == KVARILAN_CACHE_DIR ]] || inside_env+=("$variable=${!variable}")
done < <(compgen -e | grep '^KVARILAN_' || true)

# Mounts what programs inside ROOT need, the source tree and the cache at their own paths.
enter() {
    local root=$1 tree
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    mount -t tmpfs tmpfs "$root/tmp"
    for tree in "$cache" "$source"; do
        mkdir -p "$root$tree"
        mount --bind "$tree" "$root$tree"
    done
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}
# Unmounts what enter mounted in ROOT: the source tree first, which under /tmp (a clone in /tmp)
# is inside the tmpfs, and would go with it.
leave() {
    local root=$1
    umount -R "$root$source" "$root$cache" "$root/proc" "$root/dev" "$root/sys" "$root/tmp"
}
# Runs CMD in ROOT, in the source tree.
inside() {
    local root=$1
    shift
    # shellcheck disable=SC2016  # expanded inside
    chroot "$root" "${inside_env[@]}" bash -c 'cd "$0" && exec "$@"' "$source" "$@"
}

# Makes the system unless this week's is there; one run at a time makes it.
exec {lock}>"$systems/debian13.lock"
flock "$lock"
if [[ ! -e $system/.complete ]]; then
    echo "debian13-run: making the Debian 13 system in $system" >&2
    rm -rf --one-file-system "$system" "$system.new"
    scripts/install-deps.sh test >&2
    mmdebstrap --quiet --mode=root --variant=minbase --include=mawk trixie "$system.new" \
        "${sources[@]}" >&2
    enter "$system.new"
    inside "$system.new" scripts/install-deps.sh test >&2
    inside "$system.new" scripts/install-deps.sh windows-tools >&2
    inside "$system.new" apt-get clean
    leave "$system.new"
    touch "$system.new/.complete"
    mv "$system.new" "$system"
    for old in "$systems"/debian13-*; do
        [[ $old == "$system" || ! -d $old ]] || rm -rf --one-file-system "$old"
    done
fi
exec {lock}>&-

# This run's copy: an overlay on the cached system.
root=$work/root
mkdir -p "$work/upper" "$work/overlay" "$root"
mount -t overlay overlay \
    -o "lowerdir=$system,upperdir=$work/upper,workdir=$work/overlay" "$root"
enter "$root"
inside "$root" "$@"
