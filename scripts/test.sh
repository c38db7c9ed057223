#!/usr/bin/env bash
# Installs what is missing, configures, builds (warnings are errors) and runs every test: the
# ci build, the sanitizer build, and the fuzzers for a minute each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake --preset ci
cmake --build --preset ci
ctest --preset ci
# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, then a minute of each fuzzer.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
scripts/fuzz.sh 60
