#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# lintian, pedantic and showing its informational and experimental tags too, finds nothing to
# say of the Debian package.
#   lintian.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/checks.sh"
source "$lib/package.sh"

make_deb "$build" "$version"
# Exits non-zero on an error; every line is judged below.
lintian --pedantic --display-info --display-experimental "$deb" >"$tmp/lintian" 2>&1 || true
# "S: package: tag [details]" for each tag at severity S, and what lintian could not do.
if grep -v '^running with root privileges' "$tmp/lintian" >"$tmp/said"; then
    cat "$tmp/said" >&2
    fail "lintian: $(grep -c . "$tmp/said") line(s)"
fi

finish
