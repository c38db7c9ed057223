#!/usr/bin/env bash
# Installs what is missing, configures, builds (warnings are errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake --preset ci
cmake --build --preset ci
ctest --preset ci
