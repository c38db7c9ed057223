#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# The Windows program and the DLLs shipped beside it are hardened: every one keeps ASLR with
# high entropy and DEP in its PE header, and the program and Qt's DLLs, compiled with the stack
# protector, check their stack canaries (calls to __stack_chk_fail, linked in from the static
# libssp: no libssp-0.dll to ship); those of --fortified, compiled with _FORTIFY_SOURCE, call the
# checked string and memory functions of MinGW-w64's runtime (__memcpy_chk and the like) where
# the compiler cannot prove a copy fits.
#   hardening.sh --protected BINARY... [--fortified BINARY...] --headers BINARY...
set -uo pipefail
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/checks.sh"
objdump=${KVARILAN_OBJDUMP:-x86_64-w64-mingw32-objdump}

protected=() fortified=() headers=() list=
for arg in "$@"; do
    case $arg in
        --protected | --fortified | --headers) list=${arg#--} ;;
        *)
            [[ -n $list ]] || { echo "$arg: --protected, --fortified or --headers first" >&2; exit 2; }
            declare -n into=$list
            into+=("$arg")
            ;;
    esac
done
((${#protected[@]} > 0)) || { echo "usage: $0 --protected BINARY... --headers BINARY..." >&2; exit 2; }

for binary in "${protected[@]}" "${headers[@]}"; do
    name=$(basename "$binary")
    header=$("$objdump" -p "$binary" 2>&1) || { fail "$name: objdump cannot read it"; continue; }
    for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
        grep -qw "$flag" <<<"$header" || fail "$name: no $flag in its DllCharacteristics"
    done
    ! grep -qi 'DLL Name: libssp' <<<"$header" || fail "$name: imports libssp's DLL"
done

# The canary's check is a call to __stack_chk_fail at a function's end: the calls, not the
# symbol, show the protector.
for binary in "${protected[@]}"; do
    name=$(basename "$binary")
    calls=$("$objdump" -d --no-show-raw-insn "$binary" | grep -c 'call.*<__stack_chk_fail>')
    ((calls > 0)) || fail "$name: no function checks a stack canary (not built with the stack protector)"
    echo "$name: $calls calls to __stack_chk_fail"
done

# A fortified call is one to __<function>_chk, which checks the size of the destination as the
# compiler knows it and ends the program through __chk_fail on an overflow.
for binary in "${fortified[@]}"; do
    name=$(basename "$binary")
    calls=$("$objdump" -d --no-show-raw-insn "$binary" | grep -cE 'call.*<__[a-z0-9_]+_chk>')
    ((calls > 0)) || fail "$name: no call to a checked function (not built with _FORTIFY_SOURCE)"
    echo "$name: $calls calls to checked functions"
done
finish
