#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# The Windows program and the DLLs shipped beside it are hardened: every one keeps ASLR with
# high entropy and DEP in its PE header, and the program and Qt's DLLs, compiled with the stack
# protector, check their stack canaries (calls to __stack_chk_fail, linked in from the static
# libssp: no libssp-0.dll to ship).
#   hardening.sh --protected BINARY... --headers BINARY...
set -uo pipefail
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/checks.sh"
objdump=${KVARILAN_OBJDUMP:-x86_64-w64-mingw32-objdump}

protected=() headers=() list=
for arg in "$@"; do
    case $arg in
        --protected) list=protected ;;
        --headers) list=headers ;;
        *) [[ $list == protected ]] && protected+=("$arg") || headers+=("$arg") ;;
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

# The canary's check is a call to __stack_chk_fail at a function's end; with the static libssp
# the symbol is always there (the link asks for it), so only the calls show the protector.
for binary in "${protected[@]}"; do
    name=$(basename "$binary")
    calls=$("$objdump" -d --no-show-raw-insn "$binary" | grep -c 'call.*<__stack_chk_fail>')
    ((calls > 0)) || fail "$name: no function checks a stack canary (not built with the stack protector)"
    echo "$name: $calls calls to __stack_chk_fail"
done
finish
