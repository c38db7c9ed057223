#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# Runs scripts/build-qt-windows.sh four times at once over one cache, then once more in a network
# namespace without a network (unshare -n), and fails unless every run succeeds and all name the
# same Qt: the runs take turns with the private apt state, one builds a key while the others
# wait and then find it built, and without a network apt keeps the lists it has.
#   tests/packaging/qt-concurrent.sh [-e] [-k]
# Over the cache the presets use (KVARILAN_CACHE_DIR), which must hold the Qt already: seconds.
# -e: over an empty cache of its own instead, where one run builds Qt (half an hour or more on
# two cores) and three wait; -k keeps that cache, in the folder it names. Needs root, for
# unshare -n: exits 77 (skipped) without it.
set -uo pipefail
if [[ $(id -u) -ne 0 ]]; then
    echo "qt-concurrent: needs root, for a network namespace without a network" >&2
    exit 77
fi
source=$(cd "$(dirname "$0")/../.." && pwd)
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/checks.sh"
source "$lib/exit.sh"
empty=0 keep=0
for arg in "$@"; do
    case $arg in
        -e) empty=1 ;;
        -k) keep=1 ;;
        *) echo "usage: $0 [-e] [-k]" >&2; exit 2 ;;
    esac
done
logs=$(mktemp -d)
cache=${KVARILAN_CACHE_DIR:-/var/cache/kvarilan}
# On a Debian 12 host, in the Debian 13 system of the cache given (scripts/debian13-run.sh).
export KVARILAN_SYSTEM_CACHE_DIR=${KVARILAN_SYSTEM_CACHE_DIR:-$cache}
if ((empty)); then
    cache=$(mktemp -d "${TMPDIR:-/var/tmp}/kvarilan-qt-concurrent.XXXXXX")
    ((keep)) && echo "qt-concurrent: the cache stays in $cache"
fi
# shellcheck disable=SC2016  # expanded at exit
on_exit 'rm -rf "$logs"'
# shellcheck disable=SC2016  # expanded at exit
((empty == 0 || keep)) || on_exit 'rm -rf "$cache"'
start=$SECONDS

# The install a run's last line names ("cached in" or "installed in").
installed() { sed -n 's/^build-qt-windows: \(cached\|installed\) in //p' "$1"; }

pids=()
for run in 1 2 3 4; do
    KVARILAN_CACHE_DIR=$cache "$source/scripts/build-qt-windows.sh" >"$logs/$run.log" 2>&1 &
    pids+=($!)
done
for run in 1 2 3 4; do
    wait "${pids[run - 1]}" || fail "run $run failed: $(tail -n 20 "$logs/$run.log")"
done
echo "qt-concurrent: four runs at once in $((SECONDS - start)) s"
prefix=$(installed "$logs/1.log")
[[ -n $prefix && -f $prefix/.complete ]] || fail "run 1 names no complete Qt: «$prefix»"
builds=0
for run in 1 2 3 4; do
    [[ $(installed "$logs/$run.log") == "$prefix" ]] ||
        fail "run $run names «$(installed "$logs/$run.log")», run 1 «$prefix»"
    grep -q '^build-qt-windows: installed in' "$logs/$run.log" && builds=$((builds + 1))
done
# Over an empty cache one run builds; over a complete one none does.
((builds == empty)) || fail "$builds of the four runs built Qt, expected $empty"
[[ $(readlink "$cache/qt-6.8.2-win64") == "$(basename "$prefix")" ]] ||
    fail "the link names «$(readlink "$cache/qt-6.8.2-win64")», not $(basename "$prefix")"

# Without a network, the cache complete: the same Qt, from the lists apt has.
if KVARILAN_CACHE_DIR=$cache unshare -n "$source/scripts/build-qt-windows.sh" \
        >"$logs/offline.log" 2>&1; then
    [[ $(installed "$logs/offline.log") == "$prefix" ]] ||
        fail "without a network: «$(installed "$logs/offline.log")», not «$prefix»"
    grep -q 'out of reach' "$logs/offline.log" ||
        fail "without a network the archive was reached: $(cat "$logs/offline.log")"
else
    fail "the run without a network failed: $(tail -n 20 "$logs/offline.log")"
fi
echo "qt-concurrent: $((SECONDS - start)) s in all"
finish "qt-concurrent: every run found $prefix"
