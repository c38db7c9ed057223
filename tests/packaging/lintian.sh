#!/usr/bin/env bash
# lintian, pedantic, finds no error and no warning in the Debian package, and no tag below them
# but those named here with the reason they stay.
#   lintian.sh BUILD_DIR VERSION
set -euo pipefail
build=$1 version=$2
. "$(dirname "$0")/common.sh"

# binary-has-unneeded-section: CMake's strip at install leaves the .comment section, the
# compilers' names and versions, which Debian's own packaging strips as well.
allowed=(binary-has-unneeded-section)

make_deb "$build" "$version"
# Exits non-zero on an error; every tag is judged below.
lintian --pedantic --display-info --display-experimental "$deb" >"$tmp/lintian" 2>&1 || true
cat "$tmp/lintian"
while IFS= read -r line; do
    # "S: package: tag [details]" for each tag at severity S.
    [[ $line =~ ^([A-Z]):\ [^:]+:\ ([^ ]+) ]] || continue
    severity=${BASH_REMATCH[1]} tag=${BASH_REMATCH[2]}
    case $severity in
        E | W) fail "lintian: $line" ;;
        *) [[ " ${allowed[*]} " == *" $tag "* ]] || fail "lintian: $line" ;;
    esac
done <"$tmp/lintian"
# Something lintian could not do shows as a line of its own, not a tag.
! grep -v -E '^([A-Z]: |running with root privileges)' "$tmp/lintian" | grep -q . ||
    fail "lintian said more than its tags"

finish
