#!/bin/sh
# expect.sh STATUS [out=REGEX | err=REGEX | noerr=REGEX | VAR=VALUE]... -- PROGRAM ARGUMENT...
# Runs PROGRAM with no display in its environment but the VAR=VALUEs given, and checks its exit
# status and that each REGEX (grep -E) matches a line of its standard output or error (noerr:
# matches none of the error's).
set -u
status=$1; shift
checks=$(mktemp -d) || exit 1
trap 'rm -rf "$checks"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
n=0
while [ "$1" != -- ]; do
    case $1 in
        out=* | err=* | noerr=*) n=$((n + 1)); printf '%s\n' "$1" >"$checks/$n" ;;
        *=*) export "$1" ;;
    esac
    shift
done
shift
"$@" >"$checks/out" 2>"$checks/err"
got=$?
failed=0
if [ "$got" != "$status" ]; then
    echo "exit status $got, expected $status"; failed=1
fi
for check in "$checks"/[0-9]*; do
    [ -e "$check" ] || continue
    line=$(cat "$check")
    stream=${line%%=*} pattern=${line#*=}
    case $stream in
        out) grep -qE -- "$pattern" "$checks/out" || { echo "no line of the output matches: $pattern"; failed=1; } ;;
        err) grep -qE -- "$pattern" "$checks/err" || { echo "no line of the errors matches: $pattern"; failed=1; } ;;
        noerr) ! grep -qE -- "$pattern" "$checks/err" || { echo "the errors say: $pattern"; failed=1; } ;;
    esac
done
if [ "$failed" = 1 ]; then
    echo "--- $* printed:"; cat "$checks/out"; echo "--- and on its errors:"; cat "$checks/err"
fi
exit "$failed"
