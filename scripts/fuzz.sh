#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzzer for SECONDS (default 60) on one core, on top of the
# committed corpus in fuzz/corpus/. Inputs it finds go to a temporary folder, not the repository;
# a crash or oracle mismatch saves its input under build/fuzz/artifacts/ and fails the script.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: $0 [SECONDS]" >&2; exit 2; }

scripts/install-deps.sh test
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for target in fuzz_parse fuzz_format; do
    options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
             -artifact_prefix="$artifacts/$target-")
    case $target in
        fuzz_parse) options+=(-max_len=256 -dict=fuzz/fuzz_parse.dict) ;;
        fuzz_format) options+=(-max_len=16) ;;
    esac
    mkdir -p "$work/$target"
    log=$work/$target.log
    if "build/fuzz/fuzz/$target" "${options[@]}" "$work/$target" "fuzz/corpus/$target" \
        >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz: $target: ${runs:-?} runs in ${seconds} s, no crash or mismatch"
    else
        failed=1
        echo "fuzz: $target FAILED; its log ends:" >&2
        tail -n 40 "$log" >&2
    fi
done
exit "$failed"
