#!/usr/bin/env bash
# Installs what is missing, configures, builds (warnings are errors) and runs every test: the
# ci build, the core on aarch64 and with a 64-bit long double, the sanitizer build, the fuzzers
# for a minute each, the Windows build with its tests under Wine (the first run builds Qt for
# Windows, about half an hour, into a cache outside the work tree), and the packages built twice
# and compared.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake --preset ci
cmake --build --preset ci
ctest --preset ci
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
scripts/install-deps.sh windows
cmake --preset windows
cmake --build --preset windows
ctest --preset windows
# The Debian package and the Windows packages, built twice from copies of the source tree at
# other paths and times, are the same bit for bit.
tests/packaging/reproducible.sh
# Start-up figures, printed, not judged: the program against the floor on Linux and under Wine.
bench/startup/measure.sh -n 21 -B build/ci -W build/windows --no-build
