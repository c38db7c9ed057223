#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# The packaged program is hardened as Debian's own are (cmake/Hardening.cmake): hardening-check
# finds each protection in it, and where it cannot tell, the program's code shows it.
#   hardening.sh BUILD_DIR VERSION CXX_COMPILER
set -euo pipefail
build=$1 version=$2 cxx=$3
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/checks.sh"
source "$lib/package.sh"

make_deb "$build" "$version"
root=$tmp/root
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/kvarilan
[[ -x $program ]] || { fail "no usr/bin/kvarilan in the package"; finish; }

hardening-check "$program" >"$tmp/report" 2>&1 || true
cat "$tmp/report"
# The value hardening-check gives the protection NAME.
reported() { sed -n "s/^ $1: //p" "$tmp/report"; }
for name in "Position Independent Executable" "Stack protected" "Read-only relocations" \
            "Immediate binding"; do
    [[ $(reported "$name") == yes ]] || fail "$name: $(reported "$name")"
done
# "yes" once one call is fortified; calls whose sizes the compiler cannot see stay as they are.
[[ $(reported "Fortify Source functions") == "yes"* ]] ||
    fail "Fortify Source functions: $(reported "Fortify Source functions")"

disassembly=$tmp/disassembly
objdump -d --no-show-raw-insn -M intel "$program" >"$disassembly"

# hardening-check finds stack clash protection by the probes of a frame of a page or more, which
# the program may have none of. Unprotected, such a frame is made by one subtraction.
clash=$(reported "Stack clash protection")
if [[ $clash != yes ]]; then
    large=$(grep -E $'\tsub +rsp,0x[1-9a-f][0-9a-f]{3,7}$' "$disassembly" |
                grep -v $'\tsub +rsp,0x1000$' | head -n 3 || true)
    [[ $clash == unknown* && -z $large ]] ||
        fail "Stack clash protection: $clash${large:+; frames made at once:$'\n'$large}"
fi

# Where the build has debugging information (the ci preset's), the program records the switches
# each of its units was compiled with.
flags=(-fstack-protector-strong -fstack-clash-protection)
[[ $(uname -m) != x86_64 ]] || flags+=(-fcf-protection)
producers=$(readelf -p .debug_str "$build/app/kvarilan" 2>/dev/null |
                sed -n 's/^ *\[ *[0-9a-f]*\]  \(GNU C++.*\)/\1/p')
while IFS= read -r producer; do
    [[ -n $producer ]] || continue
    for flag in "${flags[@]}"; do
        [[ " $producer " =~ \ $flag(=[a-z]+)?\  ]] || fail "compiled without $flag: $producer"
    done
done <<<"$producers"
echo "units' compilers in the build's program: $(grep -c . <<<"$producers" || true)"

if [[ $(uname -m) == x86_64 ]]; then
    # Branch protection, which Debian 13's hardening-check also reports, is arm64's.
    # hardening-check asks for the IBT and SHSTK marks, which the linker gives a program only
    # when all it links has them: not where the C library's start files lack them (Debian 12
    # and 13), whatever the program's own code. That code then shows it: every address of code
    # that the program's data holds (virtual tables, function pointers) is a landing pad.
    if [[ $(reported "Control flow integrity") != yes ]]; then
        for file in Scrt1.o crti.o crtn.o; do
            path=$("$cxx" -print-file-name=$file)
            if readelf -n "$path" | grep -q 'x86 feature: IBT, SHSTK'; then
                fail "Control flow integrity: $(reported "Control flow integrity"), though" \
                     "$path has the marks"
            fi
        done
    fi
    # The code's section: "[Nr] .text PROGBITS ADDRESS OFFSET SIZE ...".
    hex='\([0-9a-f]*\)'
    read -r start size < <(readelf -SW "$program" |
        sed -n "s/^ *\[ *[0-9]*\] \.text  *PROGBITS  *$hex [0-9a-f]* $hex .*/\1 \2/p")
    # Addresses as 16 hexadecimal digits, which compare as text.
    end=$(printf '%016x' $((16#$start + 16#$size)))
    start=$(printf '%016x' $((16#$start)))
    read -r addresses pads missing < <(awk -v start="$start" -v end="$end" '
        function full(hex) { hex = sprintf("%16s", hex); gsub(/ /, "0", hex); return hex }
        FNR == NR { if ($2 == "endbr64") { sub(":", "", $1); pad[full($1)] = 1 }; next }
        $3 == "R_X86_64_RELATIVE" {
            target = full($4)
            if (target < start || target >= end) next
            n++
            if (target in pad) landing++
            else if (missing == "") missing = target
        }
        END { print n + 0, landing + 0, missing == "" ? "-" : missing }' \
        <(sed 's/^ *//; s/:\t/: /' "$disassembly") <(readelf -rW "$program"))
    echo "addresses of code in the program's data: $addresses, landing pads: $pads"
    ((addresses > 0)) || fail "no addresses of code found in the program's relocations"
    ((pads == addresses)) ||
        fail "control-flow protection: $((addresses - pads)) of $addresses addresses of code" \
             "are no landing pads (endbr64), the first at 0x$missing"
fi

finish
