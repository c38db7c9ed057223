#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# Makes the zip and the installer with cpack, checks what the zip holds, then installs the
# installer silently under Wine, checks the files, the Start-menu shortcut and the entry in
# Programs and Features, starts the installed program until its window is on screen, and
# uninstalls it, checking that nothing is left.
#   packages.sh BUILD VERSION
set -uo pipefail
build=$1 version=$2
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/scratch.sh"
source "$lib/checks.sh"
source "$lib/screen.sh"
source "$lib/wine.sh" "$build/windows.env"
wine=$KVARILAN_WINE wineserver=$KVARILAN_WINESERVER
export WINEPREFIX=$tmp/wine WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='

# At a time of the test's own, which the environment gives, in a time zone other than UTC.
epoch=1700000000
SOURCE_DATE_EPOCH=$epoch TZ=NPT-5:45 "${KVARILAN_CPACK:-cpack}" -G "ZIP;NSIS" -B "$tmp/out" \
    --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; echo "cpack failed" >&2; exit 1; }
zip=$tmp/out/kvarilan-$version-win64.zip
setup=$tmp/out/kvarilan-$version-win64-setup.exe
[[ -f $zip ]] || { echo "no $(basename "$zip")" >&2; exit 1; }
[[ -f $setup ]] || { echo "no $(basename "$setup")" >&2; exit 1; }

# SHA256SUMS beside them names both, and checks.
names=$(cut -d' ' -f3- "$tmp/out/SHA256SUMS" 2>&1)
[[ $names == "$(basename "$setup")"$'\n'"$(basename "$zip")" ]] ||
    fail "SHA256SUMS does not name the two packages: $(cat "$tmp/out/SHA256SUMS" 2>&1)"
(cd "$tmp/out" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not check"

# Every entry of the zip has the given time, whatever the machine's time zone.
when=$(date -u -d "@$epoch" +%Y%m%d.%H%M%S)
while read -r _ _ _ _ _ _ _ stamp name; do
    [[ $stamp == "$when" ]] || fail "zip: $name has the time $stamp, expected $when"
done < <(TZ=UTC0 zipinfo -T -l "$zip" | grep '^[-d]')

# What the program needs beside it, and the licences.
expected=(kvarilan.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll
          libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll
          styles/qmodernwindowsstyle.dll translations/qtbase_ru.qm qt.conf LICENSE.txt
          licenses/Qt-LGPL-3.0.txt licenses/Qt-source.txt licenses/freetype.txt
          licenses/harfbuzz.txt licenses/libpng1.6.txt licenses/pcre2.txt licenses/zlib.txt)
listing=$(unzip -Z1 "$zip")
for file in "${expected[@]}"; do
    grep -qxF "kvarilan-$version-win64/$file" <<<"$listing" || fail "zip: no $file"
done
! grep -qi '\.svg$\|svg.*\.dll$' <<<"$listing" || fail "zip: holds SVG support, which nothing uses"
# Each licence of what is built into the DLLs names the Debian package it came from, with its
# version, on its first line.
for licence in freetype harfbuzz libpng1.6 pcre2 zlib MinGW-GCC-runtime MinGW-w64-runtime; do
    first=$(unzip -p "$zip" "kvarilan-$version-win64/licenses/$licence.txt" 2>/dev/null | head -n 1)
    [[ $first =~ ^[a-z0-9][a-z0-9.+-]*\ [0-9][^\ ]*$ ]] ||
        fail "zip: licenses/$licence.txt begins with «$first», not a package and its version"
done

# Every program and library in the zip is stripped: no debugging sections, no symbol table.
unzip -q "$zip" -d "$tmp/zip"
objdump=${KVARILAN_OBJDUMP:-x86_64-w64-mingw32-objdump}
while IFS= read -r -d '' binary; do
    name=${binary#"$tmp/zip/"}
    sections=$("$objdump" -h "$binary") || fail "$name: objdump cannot read it"
    ! grep -q ' \.debug_' <<<"$sections" || fail "$name: carries debugging sections"
    symbols=$("$objdump" -t "$binary" 2>&1)
    ! grep -q '^\[ *[0-9]*\](sec' <<<"$symbols" || fail "$name: carries a symbol table"
    # No time of the machines that built it: the given one in the PE header, none in the export
    # table.
    header=$(od -An -tu4 -j 60 -N4 "$binary" | tr -d ' ')
    stamp=$(od -An -tu4 -j $((header + 8)) -N4 "$binary" | tr -d ' ')
    [[ $stamp == "$epoch" ]] || fail "$name: the PE header has the time $stamp, expected $epoch"
    stamp=$("$objdump" -p "$binary" | sed -n 's/^Time\/Date stamp[[:space:]]*//p')
    [[ -z $stamp || $stamp == 0 ]] || fail "$name: the export table has the time $stamp"
done < <(find "$tmp/zip" -type f \( -iname '*.dll' -o -iname '*.exe' \) -print0)
echo "zip $(du -b "$zip" | cut -f1) bytes; installer $(du -b "$setup" | cut -f1) bytes;" \
     "unpacked $(du -sb "$tmp/zip" | cut -f1) bytes"

# The prefix's server ends before the screen.
start_screen "$tmp"
# shellcheck disable=SC2016  # expanded at exit
on_exit 'stop_server "$WINEPREFIX"'

# The installer, silent, in a new Wine prefix.
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w
"$wine" "$setup" /S >"$tmp/setup.log" 2>&1 || fail "the installer failed: $(cat "$tmp/setup.log")"
"$wineserver" -w
dir=$WINEPREFIX/drive_c/Program\ Files/Kvarilan
for file in "${expected[@]}" Uninstall.exe; do
    [[ -f $dir/$file ]] || fail "installed: no $file"
done
echo "installed $(du -sb "$dir" | cut -f1) bytes"
shortcuts=$(find "$WINEPREFIX/drive_c" -name 'Кварилан.lnk' -path '*Start Menu*')
[[ -n $shortcuts ]] || fail "no Start-menu shortcut «Кварилан»"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kvarilan'
# reg writes .reg files in UTF-16; its console output would lose the Cyrillic.
entry() {
    rm -f "$tmp/entry.reg"
    "$wine" reg export "$key" 'Z:'"${tmp//\//\\}"'\entry.reg' /y >/dev/null 2>&1 &&
        iconv -f UTF-16LE -t UTF-8 "$tmp/entry.reg" | tr -d '\r'
}
entry | grep -qx '"DisplayName"="Кварилан"' ||
    fail "Programs and Features: no entry «Кварилан»: $(entry | head -n 5)"

# The installed program, until its main window is mapped on the private X screen.
start_program "$tmp/program.log" "$wine" "C:\\Program Files\\Kvarilan\\kvarilan.exe"
wait_for_window Кварилан "$program_pid" "$tmp/program.log" ||
    fail "the installed program showed no window «Кварилан»"
stop_program
# The uninstaller starts a server of its own, not one going away.
stop_server "$WINEPREFIX"

# The uninstaller, silent: nothing of the program is left.
"$wine" "C:\\Program Files\\Kvarilan\\Uninstall.exe" /S >"$tmp/uninstall.log" 2>&1 ||
    fail "the uninstaller failed: $(cat "$tmp/uninstall.log")"
"$wineserver" -w
for _ in $(seq 100); do [[ -e $dir ]] || break; sleep 0.1; done
[[ ! -e $dir ]] || fail "uninstalled: left $(find "$dir" | head -n 5 | tr '\n' ' ')"
[[ -z $(find "$WINEPREFIX/drive_c" -name 'Кварилан.lnk') ]] || fail "uninstalled: the shortcut is left"
[[ -z $(entry) ]] || fail "uninstalled: the Programs and Features entry is left"

finish
