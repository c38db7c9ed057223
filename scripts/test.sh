#!/usr/bin/env bash
# Installs what is missing, configures, builds (warnings are errors) and runs every test: the
# ci build, the core on aarch64 and with a 64-bit long double, the sanitizer build, the fuzzers
# for a minute each, the Windows build with its tests under Wine (the first run builds Qt for
# Windows, about eight minutes on two cores, into a cache outside the work tree), each tier of the
# dependency installer alone on a minimal Debian 12 and 13 system, and the packages built twice
# and compared. On Debian 12 the ci suite runs on Debian 13 as well (scripts/debian13.sh), and
# Debian 12's package is installed there; the Windows stages run on Debian 12 only.
set -euo pipefail
cd "$(dirname "$0")/.."
release=$(. /etc/os-release && echo "${VERSION_ID:-unknown}")
scripts/install-deps.sh test
cmake --preset ci
cmake --build --preset ci
ctest --preset ci
# The ci suite on Debian 13, in a system of its own made from Debian's archive (cached outside
# the work tree), and the packages of both releases installed and run there.
if [[ $release == 12 ]]; then
    scripts/debian13.sh
else
    echo "test: the Debian 13 stage runs on Debian 12 only; the run above is Debian $release's own"
fi
# Qt for Windows is built from the sources of the host's own Qt version, 6.4.2, Debian 12's.
windows=0
qt=$(dpkg-query -W -f='${Version}' qt6-base-dev)
if [[ ${qt%%+*} == 6.4.2 ]]; then
    windows=1
else
    echo "test: the Windows stages run on Debian 12 only (Qt for Windows is built from Qt 6.4.2's" \
         "sources, Debian 12's); skipped on Debian $release, whose Qt is ${qt%%+*}"
fi
# The core on other targets: 64-bit ARM under qemu and a 64-bit long double. Their extended
# arithmetic is compared with what the ci run above recorded, so they come after it.
for preset in aarch64 ld64; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, then a minute of each fuzzer.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
scripts/fuzz.sh 60
# Windows: cross-built against Qt built from Debian's sources, every test run under Wine.
if ((windows)); then
    scripts/install-deps.sh windows
    cmake --preset windows
    cmake --build --preset windows
    ctest --preset windows
fi
# Each tier of scripts/install-deps.sh alone on a minimal Debian 12 and 13 system, with the stage
# it serves; the windows tier where the Windows stages run (its Qt is in the cache by now).
if ((windows)); then
    tests/scripts/install_tiers.sh
else
    tests/scripts/install_tiers.sh bookworm:build,dev,package,test trixie
fi
# The Debian package and the Windows packages, built twice from copies of the source tree at
# other paths and times, are the same bit for bit.
if ((windows)); then
    tests/packaging/reproducible.sh
else
    tests/packaging/reproducible.sh deb
fi
# Start-up figures, printed, not judged: the program against the floor on Linux and under Wine.
if ((windows)); then
    bench/startup/measure.sh -n 21 -B build/ci -W build/windows --no-build
else
    bench/startup/measure.sh -n 21 -B build/ci --no-build
fi
