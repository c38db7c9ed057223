#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kvarilan need, when any is missing.
#   scripts/install-deps.sh build   compiler, CMake, Qt 6: enough to build and run the program
#   scripts/install-deps.sh dev     build, plus GoogleTest and Qt's private headers: enough for
#                                   the dev preset's tests
#   scripts/install-deps.sh package build, plus what `cpack -G DEB` needs
#   scripts/install-deps.sh test    all of the above, plus what the ci tests, the fuzzers and the
#                                   benchmarks use
#   scripts/install-deps.sh windows build, plus the MinGW-w64 cross compiler, Wine, NSIS and what
#                                   the Windows tests use; then builds Qt for Windows from
#                                   Debian's sources into a cache, unless it is there already
#                                   (scripts/build-qt-windows.sh)
# Runs apt-get as root, through sudo otherwise. Does nothing when all are present.
set -euo pipefail

build=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
       fonts-dejavu-core qt6-translations-l10n)
# Qt's private headers: the accessibility test switches accessibility on, offscreen.
dev=(libgtest-dev qt6-base-private-dev)
# units: the reference for the catalogue's factors; clang and its runtime: the fuzzers.
test=(libgmock-dev libbenchmark-dev xvfb xauth units clang-14 libclang-rt-14-dev)
# dpkg-shlibdeps works out the package's dependencies.
package=(dpkg-dev)
# The packaging checks: validators for the desktop entry and AppStream metadata, and file.
test+=(desktop-file-utils appstream file)
# The start-up benchmark: its probe reads the window through Xlib; the programs run in ru_RU;
# callgrind counts their instructions.
test+=(libx11-dev locales valgrind)
# The settings portal test runs on a private session bus (dbus-run-session); the colour tests
# read qt6ct's colour schemes.
test+=(dbus-daemon qt6ct)
# The aarch64 and ld64 presets: a cross compiler, qemu to run its tests, GoogleTest's sources.
test+=(g++-aarch64-linux-gnu qemu-user googletest)

# The windows presets: the cross compiler (posix threads, which Qt needs), Wine to run the tests,
# Wine's fonts, makensis for the installer; the Qt build unpacks Debian's source package; the
# installer's test unzips, and finds the program's window on Xvfb with xdotool; the desktop test
# types into it with xdotool and takes its picture with xwd (x11-apps).
windows=(g++-mingw-w64-x86-64-posix wine64 fonts-wine nsis dpkg-dev xz-utils patch googletest
         xvfb xauth xdotool unzip x11-apps)

tier=${1:-build}
case "$tier" in
    build) wanted=("${build[@]}") ;;
    dev) wanted=("${build[@]}" "${dev[@]}") ;;
    package) wanted=("${build[@]}" "${package[@]}") ;;
    test) wanted=("${build[@]}" "${dev[@]}" "${package[@]}" "${test[@]}") ;;
    windows) wanted=("${build[@]}" "${windows[@]}") ;;
    *) echo "usage: $0 [build|dev|package|test|windows]" >&2; exit 2 ;;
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
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
build_qt
