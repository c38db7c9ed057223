#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../../tests/lib source-path=SCRIPTDIR/../..
# Start-up time and memory of Kvarilan against the floor (a bare Qt window of the same size and
# about the same widgets), on a private Xvfb display. Each run is timed from fork/exec to the
# main window mapped and painted, and VmRSS is read at that moment.
#   bench/startup/measure.sh [-n RUNS] [-B BUILD_DIR] [-W WINDOWS_BUILD_DIR] [--no-build]
# RUNS defaults to 9 (at least 7); BUILD_DIR to build/bench, built with the bench preset. With -W,
# the Windows program and the floor built for Windows with the same Qt (the windows preset) are
# then timed the same way under Wine, on the same display, and both ratios are printed.
set -euo pipefail
lib=$(cd "$(dirname "$0")/../../tests/lib" && pwd)
cd "$(dirname "$0")/../.."

runs=9
build_dir=build/bench
windows_dir=
build=1
while (($#)); do
    case $1 in
        -n) runs=$2; shift 2 ;;
        -B) build_dir=$2; shift 2 ;;
        -W) windows_dir=$2; shift 2 ;;
        --no-build) build=0; shift ;;
        *) echo "usage: $0 [-n RUNS] [-B BUILD_DIR] [-W WINDOWS_BUILD_DIR] [--no-build]" >&2; exit 2 ;;
    esac
done
if ! [[ $runs =~ ^[0-9]+$ ]] || ((runs < 7)); then
    echo "measure: RUNS must be a number of at least 7" >&2
    exit 2
fi

if ((build)); then
    scripts/install-deps.sh test
    cmake --preset bench -B "$build_dir" >/dev/null
    cmake --build "$build_dir" -j2 --target kvarilan startup_floor startup_probe
    if [[ -n $windows_dir ]]; then
        scripts/install-deps.sh windows
        cmake --preset windows -B "$windows_dir" >/dev/null
        cmake --build "$windows_dir" -j2 --target kvarilan startup_floor
    fi
fi
kvarilan=$build_dir/app/kvarilan
floor=$build_dir/bench/startup/startup_floor
probe=$build_dir/bench/startup/startup_probe
for program in "$kvarilan" "$floor" "$probe"; do
    [[ -x $program ]] || { echo "measure: $program is not built" >&2; exit 1; }
done
if [[ -n $windows_dir ]]; then
    win_kvarilan=$windows_dir/app/kvarilan.exe
    win_floor=$windows_dir/bench/startup/startup_floor.exe
    for program in "$windows_dir/windows.env" "$win_kvarilan" "$win_floor"; do
        [[ -f $program ]] || { echo "measure: $program is not built" >&2; exit 1; }
    done
fi
for dir in "$build_dir" ${windows_dir:+"$windows_dir"}; do
    build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$dir/CMakeCache.txt")
    [[ $build_type == Release ]] || echo "measure: warning: $dir is a '$build_type' build"
done

source "$lib/scratch.sh"
source "$lib/screen.sh"
if [[ -n $windows_dir ]]; then
    # stop_server: the Wine tests' way of ending a prefix's server and waiting until its programs
    # are gone, so that the first program timed does not reach a server on its way out.
    source "$lib/wine.sh" "$windows_dir/windows.env"
fi
work=$tmp

source bench/startup/locale.sh
russian_locale "$work" measure

# A display of our own. A black root makes a mapped but unpainted window one colour, which the
# probe waits to change.
start_screen "$work" 1280x1024 -br -noreset
display=$DISPLAY

mkdir -m 700 "$work/runtime"
# A cache folder of their own, which the untimed runs fill: Kvarilan's remembered fonts are in
# place for the timed ones, as for every start but the first.
mkdir "$work/cache"
run_env=(DISPLAY="$display" QT_QPA_PLATFORM=xcb LC_ALL=ru_RU.UTF-8 XDG_RUNTIME_DIR="$work/runtime"
         XDG_CACHE_HOME="$work/cache" "${locale_env[@]}")

# Prints "ms rss_kb cpu_ms" for one start-up of the program: measure_once [LAUNCHER...] PROGRAM;
# cpu_ms is the CPU time the started process's main thread had run when the window painted (with
# a launcher, the launcher's). A run that fails is shown with what it wrote and how it ended, and
# tried once more: these figures are printed, not judged, and under Wine the floor was once seen
# to end before showing its window, at the end of a full test run, which has not happened again.
# Two failures in a row end it.
measure_once() {
    local attempt timed
    for attempt in 1 2; do
        if timed=$(env "${run_env[@]}" "$probe" -v "$@" 2>"$work/run.log"); then
            echo "$timed $(sed -n 's/.*CPU \([0-9.]*\) ms on the main thread.*/\1/p' "$work/run.log")"
            return 0
        fi
        echo "measure: run $attempt of ${*: -1} failed; what it wrote:" >&2
        sed 's/^/  /' "$work/run.log" >&2
    done
    exit 1
}

# Times RUNS start-ups of the program and of the floor, interleaved, after $warmups untimed runs
# of each that fill the file and font caches; prints the table and the summary, and leaves the ratio in
# $ratio.
#   compare TITLE PROGRAM FLOOR [LAUNCHER...]
compare() {
    local title=$1 program=$2 floor=$3
    shift 3
    local launcher=("$@")
    echo "$title on Xvfb $display, $runs runs each, interleaved; load average $(cut -d' ' -f1-3 /proc/loadavg)"
    local i
    for ((i = 0; i < warmups; ++i)); do
        measure_once "${launcher[@]}" "$program" >/dev/null
        measure_once "${launcher[@]}" "$floor" >/dev/null
    done

    local kvarilan_ms=() kvarilan_kb=() floor_ms=() floor_kb=() k f k_ms k_kb f_ms f_kb
    local kvarilan_cpu=() floor_cpu=() k_cpu f_cpu
    printf '%4s  %22s  %22s\n' run "kvarilan ms  RSS kB" "floor ms  RSS kB"
    for ((i = 1; i <= runs; ++i)); do
        k=$(measure_once "${launcher[@]}" "$program")
        f=$(measure_once "${launcher[@]}" "$floor")
        read -r k_ms k_kb k_cpu <<<"$k"
        read -r f_ms f_kb f_cpu <<<"$f"
        kvarilan_ms+=("$k_ms") kvarilan_kb+=("$k_kb") floor_ms+=("$f_ms") floor_kb+=("$f_kb")
        kvarilan_cpu+=("${k_cpu:-0}") floor_cpu+=("${f_cpu:-0}")
        printf '%4d  %11s %10s  %11s %10s\n' "$i" "$k_ms" "$k_kb" "$f_ms" "$f_kb"
    done

    local kms kms_min kms_max fms fms_min fms_max kkb kkb_min kkb_max fkb fkb_min fkb_max
    read -r kms kms_min kms_max < <(stats "${kvarilan_ms[@]}")
    read -r fms fms_min fms_max < <(stats "${floor_ms[@]}")
    read -r kkb kkb_min kkb_max < <(stats "${kvarilan_kb[@]}")
    read -r fkb fkb_min fkb_max < <(stats "${floor_kb[@]}")

    ratio=$(awk -v k="$kms" -v f="$fms" 'BEGIN { printf "%.2f", k / f }')
    awk -v kms="$kms" -v kms_min="$kms_min" -v kms_max="$kms_max" \
        -v fms="$fms" -v fms_min="$fms_min" -v fms_max="$fms_max" \
        -v kkb="$kkb" -v kkb_min="$kkb_min" -v kkb_max="$kkb_max" \
        -v fkb="$fkb" -v fkb_min="$fkb_min" -v fkb_max="$fkb_max" -v goal="$goal" 'BEGIN {
        mib = 1024
        printf "\n%-9s  %-28s  %s\n", "", "start-up ms: median (min-max)", "RSS MiB: median (min-max)"
        printf "%-9s  %6.1f (%6.1f-%6.1f)         %6.1f (%5.1f-%5.1f)\n", "kvarilan",
               kms, kms_min, kms_max, kkb / mib, kkb_min / mib, kkb_max / mib
        printf "%-9s  %6.1f (%6.1f-%6.1f)         %6.1f (%5.1f-%5.1f)\n", "floor",
               fms, fms_min, fms_max, fkb / mib, fkb_min / mib, fkb_max / mib
        ratio = kms / fms
        extra = (kkb - fkb) / mib
        printf "\nkvarilan/floor: start-up %.2fx, memory %.2fx (%+.1f MiB)\n", ratio, kkb / fkb, extra
        printf "goals: start-up within %.2fx the floor: %s; memory within 3 MiB of it: %s\n\n",
               goal, ratio <= goal + 0 ? "met" : "missed", extra <= 3 ? "met" : "missed"
    }'
    # The main thread's CPU time moves less with a busy or throttled machine than wall time does.
    # Under Wine the process started is the launcher, not the program: not shown.
    ((${#launcher[@]})) && return
    local kcpu fcpu rest
    read -r kcpu rest < <(stats "${kvarilan_cpu[@]}")
    read -r fcpu rest < <(stats "${floor_cpu[@]}")
    awk -v k="$kcpu" -v f="$fcpu" 'BEGIN {
        printf "main thread CPU ms to the first paint, median: kvarilan %.1f, floor %.1f (%.2fx)\n\n",
               k, f, (f > 0 ? k / f : 0)
    }'
}

# "median min max" of the numbers given.
stats() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              print m, v[1], v[NR] }'
}

warmups=1 goal=1.10
compare "Linux start-up" "$kvarilan" "$floor"
linux_ratio=$ratio
[[ -n $windows_dir ]] || exit 0

# Windows: the programs start under Wine in the build's prefix, made on first use. Its server and
# background programs are started first and kept up, so that each run times the program alone,
# as it starts on a Windows desktop that is already running.
wine_prefix=$KVARILAN_BUILD_WINEPREFIX wine_run=$KVARILAN_WINE_RUN
# shellcheck disable=SC2016  # expanded at exit
on_exit 'stop_server "$wine_prefix"'
stop_server "$wine_prefix"
env "${run_env[@]}" "$wine_run" cmd.exe /c exit >/dev/null 2>&1 || true
env "${run_env[@]}" WINEPREFIX="$wine_prefix" "$KVARILAN_WINESERVER" -p 2>/dev/null || true
# Wine settles over its first few starts. The Windows platform, not the variable the Linux runs
# set. Both programs share Wine's own start, so the goal there is closer.
warmups=3 goal=1.05
compare "Windows start-up (Wine)" "$win_kvarilan" "$win_floor" \
    env -u QT_QPA_PLATFORM KVARILAN_WINE_WARM=1 "$wine_run"
printf 'kvarilan/floor start-up: Linux %sx (goal: within 1.10x), Windows under Wine %sx (1.05x)\n' \
    "$linux_ratio" "$ratio"
