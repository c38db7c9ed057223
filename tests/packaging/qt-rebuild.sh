#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# Builds Qt for Windows a second time, as scripts/build-qt-windows.sh builds it, in a cache folder
# of its own at a path of another length, in another time zone and with another umask, and fails
# unless its DLLs and plugins are those of the cache the windows presets use, byte for byte; then
# makes the Windows packages against each of the two (tests/packaging/reproducible.sh windows)
# and fails unless they are identical. Half an hour or more on two cores: run by hand, not by
# the tests (tests/windows/qt_build.sh checks the cache's Qt for paths and times in each run).
#   tests/packaging/qt-rebuild.sh [-k] [-n]
# -k keeps the second cache, in the folder it names; -n compares the Qt builds only, not the
# packages. KVARILAN_CACHE_DIR names the first cache, as for the build; scripts/install-deps.sh
# windows fills it (it may still be building while the second build starts).
set -uo pipefail
source=$(cd "$(dirname "$0")/../.." && pwd)
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/checks.sh"
source "$lib/exit.sh"
keep=0 packages=1
for arg in "$@"; do
    case $arg in
        -k) keep=1 ;;
        -n) packages=0 ;;
        *) echo "usage: $0 [-k] [-n]" >&2; exit 2 ;;
    esac
done
first_cache=${KVARILAN_CACHE_DIR:-/var/cache/kvarilan}
start=$SECONDS

# Built in the first cache's Debian 13 system, on a Debian 12 host (scripts/debian13-run.sh).
export KVARILAN_SYSTEM_CACHE_DIR=${KVARILAN_SYSTEM_CACHE_DIR:-$first_cache}
# The second cache beside the system's temporary files, one folder deeper than the first is long.
second_cache=$(mktemp -d "${TMPDIR:-/var/tmp}/kvarilan-qt-rebuild.XXXXXX")
if ((keep)); then
    echo "qt-rebuild: the second cache stays in $second_cache"
else
    on_exit "rm -rf $(printf %q "$second_cache")"
fi
second_cache+=/a-second-cache
while ((${#second_cache} == ${#first_cache})); do second_cache+=-; done
mkdir -p "$second_cache"

echo "qt-rebuild: building Qt for Windows again in $second_cache"
if ! (umask 077 && export TZ=NPT-5:45 KVARILAN_CACHE_DIR=$second_cache &&
      "$source/scripts/build-qt-windows.sh") >"$second_cache.log" 2>&1; then
    tail -n 40 "$second_cache.log" >&2
    echo "qt-rebuild: the second build failed" >&2
    exit 1
fi
second=$(cd "$second_cache/qt-6.8.2-win64" && pwd -P)
echo "qt-rebuild: built in $((SECONDS - start)) s"
first=$(cd "$first_cache/qt-6.8.2-win64" 2>/dev/null && pwd -P)
[[ -f $first/.complete ]] ||
    { echo "qt-rebuild: no Qt for Windows in $first_cache (scripts/build-qt-windows.sh)" >&2; exit 1; }

[[ $(basename "$first") == "$(basename "$second")" ]] ||
    fail "the two builds have different keys: $(basename "$first"), $(basename "$second")"
# The DLLs and plugins, what the packages take of Qt; the rest (import libraries, CMake files)
# hold the install's own path and are told apart only in the listing.
list() { (cd "$1" && find bin plugins -type f -iname '*.dll' | LC_ALL=C sort); }
diff <(list "$first") <(list "$second") >&2 || fail "the two builds install other DLLs"
same=0
while IFS= read -r name; do
    [[ -f $second/$name ]] || continue
    if cmp -s "$first/$name" "$second/$name"; then
        same=$((same + 1))
        continue
    fi
    fail "$name differs between $first and $second"
    if command -v diffoscope >/dev/null; then
        diffoscope --text - "$first/$name" "$second/$name" 2>&1 | head -n 100 >&2
    fi
done < <(list "$first")
echo "qt-rebuild: $same DLLs and plugins identical"

if ((packages && failures == 0)); then
    KVARILAN_SECOND_CACHE_DIR=$second_cache "$source/tests/packaging/reproducible.sh" windows ||
        fail "the Windows packages differ between the two Qt builds"
fi
echo "qt-rebuild: $((SECONDS - start)) s in all"
finish "qt-rebuild: the two Qt builds are identical"
