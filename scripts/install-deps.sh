#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kvarilan need, when any is missing.
#   scripts/install-deps.sh build   compiler, CMake, Qt 6: enough to build and run the program
#   scripts/install-deps.sh dev     build, plus GoogleTest and Qt's private headers: enough for
#                                   the dev preset's tests
#   scripts/install-deps.sh package build, plus what `cpack -G DEB` needs
#   scripts/install-deps.sh test    all of the above, plus what the ci tests, the fuzzers and the
#                                   benchmarks use
#   scripts/install-deps.sh windows-tools
#                                   build, plus the MinGW-w64 cross compiler, Wine, NSIS and what
#                                   the Windows tests use
#   scripts/install-deps.sh windows windows-tools; then builds Qt for Windows from Debian 13's
#                                   sources into a cache, unless it is there already
#                                   (scripts/build-qt-windows.sh)
# Runs apt-get as root, through sudo otherwise. Does nothing when all are present. When another
# package manager is at work (unattended upgrades, a software centre), waits for it, up to
# KVARILAN_APT_WAIT seconds (600 by default), saying once which process it waits for.
set -euo pipefail

build=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
       fonts-dejavu-core qt6-translations-l10n)
# Qt's private headers: the accessibility test switches accessibility on, offscreen.
dev=(libgtest-dev qt6-base-private-dev)
# units: the reference for the catalogue's factors; clang and its runtime: the fuzzers, with the
# release's own clang (14 on Debian 12, 19 on Debian 13), which these two name.
test=(libgmock-dev libbenchmark-dev xvfb xauth units clang libclang-rt-dev)
# dpkg-shlibdeps works out the package's dependencies.
package=(dpkg-dev)
# The packaging checks: validators for the desktop entry and AppStream metadata, and file;
# hardening-check (devscripts) for the packaged program's protections, lintian for the package,
# man for the manual page.
test+=(desktop-file-utils appstream file devscripts lintian man-db)
# The start-up benchmark: its probe reads the window through Xlib; the programs run in ru_RU;
# callgrind counts their instructions.
test+=(libx11-dev locales valgrind)
# The settings portal test runs on a private session bus (dbus-run-session), also under Qt's GTK
# theme, which hears the portal itself from Qt 6.5 on; the colour tests read qt6ct's colour schemes.
test+=(dbus-daemon qt6ct qt6-gtk-platformtheme)
# The window geometry test runs under each platform theme a Debian desktop brings: Qt's GTK theme
# and qt6ct above, and KDE's, Breeze with its platform theme, whose Qt 6 builds Debian has from
# 13 on (12 has only Qt 5's).
# shellcheck source=/dev/null
release=$(. /etc/os-release && echo "${VERSION_ID:-}")
if [[ $release =~ ^[0-9]+$ ]] && ((release >= 13)); then
    test+=(plasma-integration kde-style-breeze)
fi
# The Wayland tests: sway on its headless backend, wtype types, grim takes pictures, Qt's Wayland
# plugin; the screen reader's view through AT-SPI, from Python; weston, which draws no title bars,
# and ImageMagick to measure the one Qt draws in weston's screenshot.
test+=(sway wtype grim qt6-wayland at-spi2-core python3-gi gir1.2-atspi-2.0 weston imagemagick)
# The aarch64 and ld64 presets: a cross compiler, qemu to run its tests, GoogleTest's sources.
test+=(g++-aarch64-linux-gnu qemu-user googletest)
# The Debian 13 stage: mmdebstrap makes the system; its package test finds the installed
# program's window on Xvfb with xdotool.
test+=(mmdebstrap xdotool)
# The menu keys' test presses keys into the real program on Xvfb with xdotool, takes the window's
# picture with xwd (x11-apps) and sets a German layout for AltGr with setxkbmap (x11-xkb-utils).
test+=(x11-apps x11-xkb-utils)

# The windows presets: the cross compiler (posix threads, which Qt needs), Wine to run the tests,
# Wine's fonts, makensis for the installer; the Qt build unpacks Debian's source package; the
# installer's test unzips, and finds the program's window on Xvfb with xdotool; the desktop test
# types into it with xdotool and takes its picture with xwd (x11-apps); zip makes the zip again,
# its entries in order.
windows=(g++-mingw-w64-x86-64-posix wine64 fonts-wine nsis dpkg-dev xz-utils patch googletest
         xvfb xauth xdotool unzip x11-apps zip)

tier=${1:-build}
case "$tier" in
    build) wanted=("${build[@]}") ;;
    dev) wanted=("${build[@]}" "${dev[@]}") ;;
    package) wanted=("${build[@]}" "${package[@]}") ;;
    test) wanted=("${build[@]}" "${dev[@]}" "${package[@]}" "${test[@]}") ;;
    windows | windows-tools) wanted=("${build[@]}" "${windows[@]}") ;;
    *) echo "usage: $0 [build|dev|package|test|windows-tools|windows]" >&2; exit 2 ;;
esac
# Qt for Windows comes last, once its tools are there.
build_qt() {
    [[ $tier == windows ]] || return 0
    "$(dirname "$0")/build-qt-windows.sh"
}

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [[ $status == installed ]] || missing+=("$package")
done
if ((${#missing[@]} == 0)); then
    build_qt
    exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
    sudo=()
elif command -v sudo >/dev/null; then
    sudo=(sudo)
else
    echo "install-deps: these packages are missing and neither root nor sudo is available:" \
         "${missing[*]}" >&2
    exit 1
fi

# The locks apt and dpkg take, with fcntl, while they work: dpkg's, its front end's, the package
# lists' and the downloads'. KVARILAN_APT_LOCKS (colon-separated) stands in for them in the test.
apt_locks=/var/lib/dpkg/lock-frontend:/var/lib/dpkg/lock:/var/lib/apt/lists/lock
apt_locks+=:/var/cache/apt/archives/lock
IFS=: read -r -a locks <<<"${KVARILAN_APT_LOCKS:-$apt_locks}"
wait_limit=${KVARILAN_APT_WAIT:-600}
if ! [[ $wait_limit =~ ^[0-9]+$ ]]; then
    echo "install-deps: KVARILAN_APT_WAIT must be a number of seconds, not '$wait_limit'" >&2
    exit 2
fi
deadline=$((SECONDS + wait_limit))

# "process PID (NAME) holds LOCK" for the first of the locks held, from /proc/locks, which anyone
# may read; nothing when none is.
lock_holder() {
    local lock inode pid name
    for lock in "${locks[@]}"; do
        inode=$(stat -c %i "$lock" 2>/dev/null) || continue
        # "N: POSIX ADVISORY WRITE PID MAJOR:MINOR:INODE START END"; waiters have "->" after N:.
        pid=$(awk -v inode="$inode" '$2 != "->" { n = split($6, id, ":")
                                                   if (id[n] == inode) { print $5; exit } }' \
                  /proc/locks)
        [[ -n $pid ]] || continue
        # An open file description's lock belongs to no process (-1).
        name=$(cat "/proc/$pid/comm" 2>/dev/null) || name="name unknown"
        echo "process $pid ($name) holds $lock"
        return
    done
}

remaining() {
    local seconds=$((deadline - SECONDS))
    echo $((seconds > 0 ? seconds : 0))
}

# Returns once no other package manager holds a lock, or fails at the deadline.
said=0
wait_for_package_manager() {
    local holder
    while holder=$(lock_holder) && [[ -n $holder ]]; do
        if ((SECONDS >= deadline)); then
            echo "install-deps: gave up after waiting $wait_limit s for another package manager:" \
                 "$holder" >&2
            exit 1
        fi
        if ((!said)); then
            echo "install-deps: another package manager is at work, waiting for it (up to" \
                 "$wait_limit s): $holder"
            said=1
        fi
        sleep 1
    done
}

# apt-get ARGS once the package manager is free. apt-get waits by itself for dpkg's locks should
# another take them meanwhile, not for the lists' lock of `apt-get update`: that is tried again.
apt_get() {
    local status
    while true; do
        wait_for_package_manager
        status=0
        "${sudo[@]}" apt-get -o "DPkg::Lock::Timeout=$(remaining)" "$@" || status=$?
        if ((status == 0)) || [[ -z $(lock_holder) ]] || ((SECONDS >= deadline)); then
            return $status
        fi
    done
}

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
build_qt
