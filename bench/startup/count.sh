#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../../tests/lib source-path=SCRIPTDIR/../..
# Instructions that Kvarilan and the floor each execute up to their first painted window,
# counted by callgrind on the offscreen platform: a figure that does not drift with the load on
# the machine as wall time does.
#   bench/startup/count.sh [-B BUILD_DIR] [--no-build] [-k DIR]
# BUILD_DIR defaults to build/bench, built with the bench preset; -k keeps callgrind's files in
# DIR for callgrind_annotate.
#
# Neither program is told anything: callgrind itself dumps the count when the first
# QWidgetRepaintManager::paintAndFlush() returns, that is when the whole window has been painted
# into its backing store, and the program is then stopped. (Counting on to an idle program would
# also count the caret blinking, as often as the machine's speed lets it.)
set -euo pipefail
lib=$(cd "$(dirname "$0")/../../tests/lib" && pwd)
cd "$(dirname "$0")/../.."

build_dir=build/bench
build=1
keep=
while (($#)); do
    case $1 in
        -B) build_dir=$2; shift 2 ;;
        --no-build) build=0; shift ;;
        -k) keep=$2; shift 2 ;;
        *) echo "usage: $0 [-B BUILD_DIR] [--no-build] [-k DIR]" >&2; exit 2 ;;
    esac
done

if ((build)); then
    scripts/install-deps.sh test
    cmake --preset bench -B "$build_dir" >/dev/null
    cmake --build "$build_dir" -j2 --target kvarilan startup_floor
fi
kvarilan=$build_dir/app/kvarilan
floor=$build_dir/bench/startup/startup_floor
for program in "$kvarilan" "$floor"; do
    [[ -x $program ]] || { echo "count: $program is not built" >&2; exit 1; }
done
command -v valgrind >/dev/null || {
    echo "count: valgrind is not installed (scripts/install-deps.sh test)" >&2
    exit 1
}
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build_dir/CMakeCache.txt")
[[ $build_type == Release ]] || echo "count: warning: $build_dir is a '$build_type' build"

source "$lib/scratch.sh"
work=$tmp

source bench/startup/locale.sh
russian_locale "$work" count
# The same surroundings for both and nothing from a desktop session (its display, bus, Qt
# settings); the home folder stays, with the font cache fontconfig keeps there.
mkdir -m 700 "$work/runtime"
# A cache folder of their own: Kvarilan remembers its fitted fonts there (and fontconfig its
# cache), so that the counted start is one with them in place, as every start but the first is.
mkdir "$work/cache"
run_env=(PATH="$PATH" HOME="$HOME" XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache"
         LC_ALL=ru_RU.UTF-8
         QT_QPA_PLATFORM=offscreen "${locale_env[@]}")

# Waits until the file holds callgrind's totals, which it writes last.
wait_for_dump() {
    local file=$1 what=$2
    for _ in $(seq 1200); do
        grep -qs '^totals:' "$file" && return 0
        kill -0 "$program_pid" 2>/dev/null ||
            { echo "count: $what ended before $file" >&2; return 1; }
        sleep 0.1
    done
    echo "count: $what wrote no $file in 2 minutes: is its Qt's first paint" \
         "QWidgetRepaintManager::paintAndFlush()?" >&2
    return 1
}

# Sets counted to the instructions of one start-up of the program, to its first painted window.
#   count_once NAME PROGRAM [ARGUMENT...]
counted=
count_once() {
    local name=$1 program=$2
    shift 2
    local out=$work/$name.out
    start_program "$work/$name.log" env -i "${run_env[@]}" valgrind --tool=callgrind \
        --callgrind-out-file="$out" '--dump-after=QWidgetRepaintManager::paintAndFlush()' \
        "$program" "$@"
    wait_for_dump "$out.1" "$name" || { tail -5 "$work/$name.log" >&2; exit 1; }
    stop_program KILL
    if [[ -n $keep ]]; then
        mkdir -p "$keep"
        cp "$out.1" "$keep/callgrind.out.$name"
    fi
    counted=$(sed -n 's/^totals: *//p' "$out.1")
}

echo "Instructions to the first painted window, callgrind on the offscreen platform"
# An uncounted run of each fills the caches.
for program in "$kvarilan" "$floor"; do
    env -i "${run_env[@]}" timeout 3 "$program" >/dev/null 2>&1 || true
done
count_once kvarilan "$kvarilan"
kvarilan_count=$counted
count_once floor "$floor"
floor_count=$counted
# The floor in Kvarilan's kinds of fonts: how much of the difference is the fonts themselves.
count_once floor-fonts "$floor" --kvarilan-fonts
fonts_count=$counted
# A first start, which measures the fonts: Kvarilan's own cache folder (named after the
# executable) gone, fontconfig's kept.
rm -rf "$work/cache/$(basename "$kvarilan")"
count_once kvarilan-first "$kvarilan"
first_count=$counted

awk -v k="$kvarilan_count" -v f="$floor_count" -v first="$first_count" -v fonts="$fonts_count" '
BEGIN {
    printf "kvarilan  %12.0f instructions\n", k
    printf "floor     %12.0f instructions\n", f
    printf "\nkvarilan/floor: %.3fx (%+.1f M)\n", k / f, (k - f) / 1e6
    printf "goal: within 1.15x the floor: %s\n", k / f <= 1.15 ? "met" : "missed"
    printf "\nkvarilan\x27s first start, measuring its fonts: %.0f instructions, %.3fx the floor\n",
           first, first / f
    printf "the floor in kvarilan\x27s kinds of fonts: %.0f instructions (%+.1f M); " \
           "kvarilan %.3fx it\n", fonts, (fonts - f) / 1e6, k / fonts
}'
