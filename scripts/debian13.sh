#!/usr/bin/env bash
# The Linux suite on Debian 13 (Qt 6.8, GCC 14), from a Debian 12 host, as root: a Debian 13
# system made with mmdebstrap from Debian's archive, with what `scripts/install-deps.sh test`
# installs, builds the ci preset (warnings are errors) in build/ci-debian13 and runs its tests;
# then the Debian package built there and the one built on this host (build/package) each
# install and run there (tests/packaging/deb_installs.sh).
#   scripts/debian13.sh
# The system is cached in ${KVARILAN_CACHE_DIR:-/var/cache/kvarilan}/debian13-<key>, the key
# covering the archive's suites, install-deps.sh (its package lists) and the ISO week: a week
# later, or with another package list, a new system is made and the old ones removed. Within the
# week it is reused as it is, without apt, so that every run of the week tests on the same
# packages and needs no network. Each run works on an overlay of it, which is thrown away: the
# cached system is never written to after it was made. Mounts stay in a mount namespace of the
# script's own.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
cache=${KVARILAN_CACHE_DIR:-/var/cache/kvarilan}

if [[ $(id -u) -ne 0 ]]; then
    echo "debian13: making and entering the Debian 13 system needs root" >&2
    exit 1
fi
if [[ -z ${KVARILAN_DEBIAN13_NAMESPACE:-} ]]; then
    KVARILAN_DEBIAN13_NAMESPACE=1 exec unshare -m --propagation private "$0" "$@"
fi

mirror=http://deb.debian.org/debian
sources=("deb $mirror trixie main" "deb $mirror trixie-updates main"
         "deb http://deb.debian.org/debian-security trixie-security main")
key=$( (printf '%s\n' "${sources[@]}"; cat scripts/install-deps.sh; date -u +%G-W%V) |
    sha256sum | cut -c1-16)
system=$cache/debian13-$key
work=$(mktemp -d -p /var/tmp)
# The mounts go first, lest the source tree bound in be emptied with the rest.
trap 'umount -R -l "$work/root" 2>/dev/null; rm -rf --one-file-system "$work"' EXIT
# The environment commands get inside: nothing of the host's.
inside_env=(env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
            HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive
            ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL}
            ${CTEST_PARALLEL_LEVEL:+CTEST_PARALLEL_LEVEL=$CTEST_PARALLEL_LEVEL})

# Mounts what programs inside ROOT need, and the source tree at its own path.
enter() {
    local root=$1
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    mount -t tmpfs tmpfs "$root/tmp"
    mkdir -p "$root$source"
    mount --bind "$source" "$root$source"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}
# Runs CMD in ROOT, in the source tree.
inside() {
    local root=$1
    shift
    # shellcheck disable=SC2016  # expanded inside
    chroot "$root" "${inside_env[@]}" bash -c 'cd "$0" && exec "$@"' "$source" "$@"
}

# Makes the system unless this week's is there; one run at a time makes it.
mkdir -p "$cache"
exec 9>"$cache/debian13.lock"
flock 9
if [[ ! -e $system/.complete ]]; then
    echo "debian13: making the Debian 13 system in $system"
    rm -rf --one-file-system "$system" "$system.new"
    scripts/install-deps.sh test
    mmdebstrap --quiet --mode=root --variant=minbase --include=mawk trixie "$system.new" \
        "${sources[@]}"
    enter "$system.new"
    inside "$system.new" scripts/install-deps.sh test
    inside "$system.new" apt-get clean
    # The source tree first: under /tmp (a clone in /tmp), its bind is inside the tmpfs, and
    # unmounting /tmp first would take it along.
    umount -R "$system.new$source" "$system.new/proc" "$system.new/dev" "$system.new/sys" \
        "$system.new/tmp"
    touch "$system.new/.complete"
    mv "$system.new" "$system"
    for old in "$cache"/debian13-*; do
        [[ $old == "$system" || ! -d $old ]] || rm -rf --one-file-system "$old"
    done
fi
flock -u 9

# This run's copy: an overlay on the cached system.
root=$work/root
mkdir -p "$work/upper" "$work/overlay" "$root"
mount -t overlay overlay \
    -o "lowerdir=$system,upperdir=$work/upper,workdir=$work/overlay" "$root"
enter "$root"
echo "debian13: Debian $(cat "$root/etc/debian_version"), $(inside "$root" \
    dpkg-query -W -f='Qt ${Version}, ' qt6-base-dev)$(inside "$root" g++ -dumpfullversion |
    sed 's/^/GCC /')"
# The project's own set-up, which finds everything there.
inside "$root" scripts/install-deps.sh test
inside "$root" cmake --preset ci -B build/ci-debian13
inside "$root" cmake --build build/ci-debian13
# In a network namespace of its own: the tests' X servers and session buses cannot meet the
# host's, whose /tmp they do not see.
# A failure fails the script after the package tests have run too.
status=0
inside "$root" unshare -n ctest --preset ci --test-dir build/ci-debian13 || status=$?

# The packages: Debian 13's own, and Debian 12's from this host.
inside "$root" cmake --preset package -B build/package-debian13
inside "$root" cmake --build build/package-debian13
inside "$root" cpack --config build/package-debian13/CPackConfig.cmake -G DEB \
    -B build/package-debian13
cmake --workflow --preset package
# Built here, it names Debian 13's Qt Core (the 64-bit time_t one); Debian 12's names its own,
# which Debian 13's provides.
inside "$root" tests/packaging/deb_installs.sh --names libqt6core6t64 \
    build/package-debian13/kvarilan_*.deb
inside "$root" tests/packaging/deb_installs.sh build/package/kvarilan_*.deb
exit "$status"
