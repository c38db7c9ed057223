#!/usr/bin/env bash
# Each tier of scripts/install-deps.sh alone on a minimal Debian system (mmdebstrap's minbase of
# Debian 12 and 13): in a throwaway overlay of it, with a copy of the source tree, the tier
# installs what it names, and then its stage runs there:
#   build    scripts/run.sh, which builds the program and starts it; with no display it says so
#   dev      the dev preset built and its tests run, the slow ones left out
#   package  cmake --workflow --preset package, which makes the .deb
#   test     the ci preset configured, which finds every program and library its tests name
#            (the Debian 13 stage, scripts/debian13.sh, builds and runs it all on such a system)
#   windows  the windows preset configured, Qt for Windows built first (Debian 13 only)
#   install_tiers.sh [RELEASE[:TIER,...]]...   (bookworm trixie, every tier, by default)
# As root. Each minimal system is cached in ${KVARILAN_CACHE_DIR:-/var/cache/kvarilan}/
# minbase-<release>-<key>, the key covering the archive's suites and the ISO week, with the
# packages apt downloaded beside it, so that within the week each package is fetched once; a
# week later a new one is made and the old one removed. The tiers run one after the other and
# every one of them runs whatever an earlier one did; the script fails after the last.
set -euo pipefail
cd "$(dirname "$0")/../.."
source=$(pwd)
cache=${KVARILAN_CACHE_DIR:-/var/cache/kvarilan}
source "$source/tests/lib/checks.sh"

if [[ $(id -u) -ne 0 ]]; then
    echo "install_tiers: making and entering minimal systems needs root" >&2
    exit 1
fi
if [[ -z ${KVARILAN_TIERS_NAMESPACE:-} ]]; then
    KVARILAN_TIERS_NAMESPACE=1 exec unshare -m --propagation private "$0" "$@"
fi
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

runs=("$@")
((${#runs[@]})) || runs=(bookworm trixie)
mirror=http://deb.debian.org/debian
work=$(mktemp -d -p /var/tmp)
# The mounts go first, lest what is bound in be emptied with the rest.
trap 'umount -R -l "$work/root" 2>/dev/null || true; rm -rf --one-file-system "$work"' EXIT
inside_env=(env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
            HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive
            KVARILAN_CACHE_DIR="$cache"
            ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL}
            ${CTEST_PARALLEL_LEVEL:+CTEST_PARALLEL_LEVEL=$CTEST_PARALLEL_LEVEL}
            ${KVARILAN_QT_JOBS:+KVARILAN_QT_JOBS=$KVARILAN_QT_JOBS})

# minimal RELEASE: sets $system to this week's minimal system of RELEASE, made unless there.
minimal() {
    local release=$1 key old
    local sources=("deb $mirror $release main" "deb $mirror $release-updates main"
                   "deb http://deb.debian.org/debian-security $release-security main")
    key=$( (printf '%s\n' "${sources[@]}"; date -u +%G-W%V) | sha256sum | cut -c1-16)
    system=$cache/minbase-$release-$key
    exec 9>"$cache/minbase-$release.lock"
    flock 9
    if [[ ! -e $system/.complete ]]; then
        echo "install_tiers: making the minimal $release system in $system"
        rm -rf --one-file-system "$system" "$system.new"
        mmdebstrap --quiet --mode=root --variant=minbase "$release" "$system.new" "${sources[@]}"
        touch "$system.new/.complete"
        mv "$system.new" "$system"
        for old in "$cache/minbase-$release"-*; do
            [[ $old == "$system" || $old == "$system.apt" || ! -d $old ]] ||
                rm -rf --one-file-system "$old"
        done
    fi
    mkdir -p "$system.apt/archives/partial" "$system.apt/lists/partial"
    flock -u 9
}

# enter: an overlay of $system at $work/root, with the source tree's files (the commit's and the
# work tree's changes, not the builds) at its own path, apt's downloads and lists of the week,
# and the cache of Qt for Windows.
enter() {
    local root=$work/root
    rm -rf --one-file-system "$work/upper" "$work/overlay"
    mkdir -p "$work/upper" "$work/overlay" "$root"
    mount -t overlay overlay \
        -o "lowerdir=$system,upperdir=$work/upper,workdir=$work/overlay" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    mount -t tmpfs tmpfs "$root/tmp"
    mount --bind "$system.apt/archives" "$root/var/cache/apt/archives"
    mount --bind "$system.apt/lists" "$root/var/lib/apt/lists"
    mkdir -p "$root$cache" "$root$source"
    mount --rbind "$cache" "$root$cache"
    if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
        git -C "$source" ls-files -z --cached --others --exclude-standard |
            tar -C "$source" --null --ignore-failed-read -T - -c | tar -C "$root$source" -x
    else
        tar -C "$source" --exclude=./build -c . | tar -C "$root$source" -x
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}
leave() { umount -R "$work/root"; }
inside() {
    # shellcheck disable=SC2016  # expanded inside
    chroot "$work/root" "${inside_env[@]}" bash -c 'cd "$0" && exec "$@"' "$source" "$@"
}

# stage TIER: the tier's stage, in the overlay.
stage() {
    case $1 in
        build)
            local out status=0
            out=$(inside env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM scripts/run.sh 2>&1) ||
                status=$?
            if ((status != 1)) || [[ $out != *"no display to show the window on"* ]]; then
                echo "$out" | tail -n 30
                return 1
            fi
            ;;
        dev)
            inside cmake --preset dev >/dev/null &&
                inside cmake --build --preset dev &&
                inside ctest --preset dev -LE slow
            ;;
        package)
            inside cmake --workflow --preset package &&
                inside bash -c 'ls build/package/kvarilan_*.deb'
            ;;
        test) inside cmake --preset ci >/dev/null ;;
        windows) inside cmake --preset windows >/dev/null ;;
    esac
}

for run in "${runs[@]}"; do
    release=${run%%:*}
    case $release in
        bookworm) tiers=(build dev package test) ;;  # the Windows stages are Debian 13's
        trixie) tiers=(build dev package test windows) ;;
        *) echo "usage: $0 [bookworm|trixie[:TIER,...]]..." >&2; exit 2 ;;
    esac
    [[ $run != *:* ]] || IFS=, read -r -a tiers <<<"${run#*:}"
    minimal "$release"
    for tier in "${tiers[@]}"; do
        echo "install_tiers: $release, tier $tier"
        start=$SECONDS
        enter
        if ! inside scripts/install-deps.sh "$tier"; then
            fail "$release: scripts/install-deps.sh $tier failed"
        elif ! stage "$tier"; then
            fail "$release: the $tier tier's stage failed with what the tier installs"
        else
            echo "install_tiers: $release, tier $tier: its stage ran, $((SECONDS - start)) s"
        fi
        leave
    done
done
finish "every tier's stage ran with what it installs alone"
