#!/usr/bin/env bash
# Installs what is missing, configures, builds (warnings are errors) and runs every test: the
# ci build, the core on aarch64 and with a 64-bit long double, the sanitizer build, the fuzzers
# for a minute each, the Windows build with its tests under Wine (the first run builds Qt for
# Windows into a cache outside the work tree), each tier of the dependency installer alone on a
# minimal Debian 12 and 13 system, and the packages built twice and compared. The Windows stages
# are Debian 13's (Qt 6.8, MinGW-w64 12, Wine 10): on a Debian 13 host they run there, on Debian
# 12 in the Debian 13 system of scripts/debian13-run.sh, where the ci suite runs as well
# (scripts/debian13.sh) and Debian 12's package is installed.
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
# The Windows stages in Debian 13: the host itself, or the Debian 13 system.
debian13=scripts/debian13-run.sh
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
# Windows: cross-built against Qt built from Debian 13's sources, every test run under Wine.
$debian13 scripts/install-deps.sh windows
$debian13 cmake --preset windows
$debian13 cmake --build --preset windows
$debian13 ctest --preset windows
# Each tier of scripts/install-deps.sh alone on a minimal Debian 12 and 13 system, with the stage
# it serves (the windows tier on Debian 13, its Qt in the cache by now).
tests/scripts/install_tiers.sh
# The Debian package and the Windows packages, built twice from copies of the source tree at
# other paths and times, are the same bit for bit.
tests/packaging/reproducible.sh deb
$debian13 tests/packaging/reproducible.sh windows
# Start-up figures, printed, not judged: the program against the floor on Linux, and on Debian 13
# (Debian 12's host) on Linux and under Wine.
if [[ $release == 12 ]]; then
    bench/startup/measure.sh -n 21 -B build/ci --no-build
    $debian13 bench/startup/measure.sh -n 21 -B build/ci-debian13 -W build/windows --no-build
else
    bench/startup/measure.sh -n 21 -B build/ci -W build/windows --no-build
fi
