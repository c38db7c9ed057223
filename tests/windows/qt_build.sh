#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# The Qt for Windows the build links, as scripts/build-qt-windows.sh installed it, is one that a
# rebuild anywhere else makes again, bit for bit: its DLLs and plugins (those the packages ship,
# and Qt Test's) hold no path of the cache it was built in, nor of its build folder there, and no
# time in their PE headers or export tables. tests/packaging/qt-rebuild.sh builds it a second
# time, elsewhere, and compares.
#   qt_build.sh QT_PREFIX
set -uo pipefail
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/scratch.sh"
source "$lib/checks.sh"
[[ -d $1 ]] || { echo "no Qt for Windows in $1" >&2; exit 1; }
qt=$(cd "$1" && pwd -P)
objdump=${KVARILAN_OBJDUMP:-x86_64-w64-mingw32-objdump}

# The install's own folder, the cache's (as given and as resolved, where a link leads elsewhere)
# and the build's (work-<key> beside the install, gone once it is installed).
key=${qt##*-}
paths=("$qt" "$(dirname "$qt")" "work-$key")
[[ $(dirname "$1") == "$(dirname "$qt")" ]] || paths+=("$(dirname "$1")")

libraries=(bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll
           plugins/platforms/qwindows.dll plugins/styles/qmodernwindowsstyle.dll)
for library in "${libraries[@]}"; do
    [[ -f $qt/$library ]] || fail "no $library in $qt"
done

checked=0
while IFS= read -r -d '' binary; do
    name=${binary#"$qt/"}
    checked=$((checked + 1))
    for path in "${paths[@]}"; do
        count=$(grep -caF -- "$path" "$binary")
        ((count == 0)) || fail "$name holds «$path» ($count times): $(grep -aoF -- "$path" \
            "$binary" | head -n 1)"
    done
    # Every path GCC writes is relative to the build's folder, "./src/src/..." or "./build/...":
    # the source and build folders after anything else came from a build elsewhere.
    absolute=$(strings -a "$binary" | grep -E '[^.]/(src/src|build/src|build/include)/' |
               head -n 3)
    [[ -z $absolute ]] || fail "$name holds paths of the build: $absolute"
    # The COFF header's TimeDateStamp, at offset 8 from the PE signature whose offset is at 60.
    header=$(od -An -tu4 -j 60 -N4 "$binary" | tr -d ' ')
    stamp=$(od -An -tu4 -j $((header + 8)) -N4 "$binary" | tr -d ' ')
    [[ $stamp == 0 ]] || fail "$name: the PE header has the time $stamp ($(date -u -d "@$stamp"))"
    stamp=$("$objdump" -p "$binary" | sed -n 's/^Time\/Date stamp[[:space:]]*//p')
    [[ -z $stamp || $stamp == 0 ]] || fail "$name: the export table has the time $stamp"
done < <(find "$qt/bin" "$qt/plugins" -type f -iname '*.dll' -print0)
echo "qt_build: $checked DLLs and plugins in $qt"

# The features Qt was configured with, as its private headers define them.
libraries=(zlib libpng1.6 pcre2 freetype harfbuzz)
declare -A feature=([zlib]=QtCore/qconfig_p.h [pcre2]=QtCore/qtcore-config_p.h
                    [png]=QtGui/qtgui-config_p.h [freetype]=QtGui/qtgui-config_p.h
                    [harfbuzz]=QtGui/qtgui-config_p.h)
for name in "${!feature[@]}"; do
    header=("$qt"/include/${feature[$name]%%/*}/*/${feature[$name]%%/*}/private/${feature[$name]#*/})
    grep -qx "#define QT_FEATURE_system_$name 1" "${header[0]}" 2>/dev/null ||
        fail "Qt is not configured with the system $name (${feature[$name]})"
done

# Each library named in the source text, "<package> <version>" and its .dsc's checksum below.
source_text=$qt/kvarilan-qt-source.txt
declare -A version sha
for library in qt6-base "${libraries[@]}"; do
    line=$(grep -m1 "^$library [^ ]*$" "$source_text")
    version[$library]=${line#* }
    sha[$library]=$(grep -A1 -m1 "^$library [^ ]*$" "$source_text" | grep -oE '[0-9a-f]{64}')
    [[ -n $line && -n ${sha[$library]} ]] ||
        { fail "$source_text names no $library with its .dsc's checksum"; continue; }
    [[ $library == qt6-base ]] && continue
    licence=$qt/kvarilan-qt-licenses/$library.txt
    [[ $(head -n 1 "$licence" 2>/dev/null) == "$library ${version[$library]}" ]] ||
        fail "$licence does not begin with «$library ${version[$library]}»"
done
# The versions the DLLs hold, where the bundled copies' differ (PCRE2 10.44; Qt 6.8.2 bundles
# HarfBuzz 10.2.0, as Debian 13 has it, so there only the features above tell the two apart).
upstream() { local v=${version[$1]#*:}; echo "${v%%[+-]*}"; }
grep -qaF "$(upstream pcre2) " "$qt/bin/Qt6Core.dll" ||
    fail "Qt6Core.dll holds no PCRE2 $(upstream pcre2)"
grep -qaxF "$(upstream harfbuzz)" <(strings -a "$qt/bin/Qt6Gui.dll") ||
    fail "Qt6Gui.dll holds no HarfBuzz $(upstream harfbuzz)"

# The newest the archive serves, through the build's own apt state.
cache=$(dirname "$1")
script=$(dirname "$0")/../../scripts/build-qt-windows.sh
newest=$(KVARILAN_CACHE_DIR=$cache "$script" --newest 2>"$tmp/newest.log")
case $? in
    0)
        while read -r package served served_sha; do
            [[ ${sha[$package]:-} == "$served_sha" ]] ||
                fail "$package: the archive serves $served, Qt was built with" \
                     "${version[$package]:-none} (scripts/build-qt-windows.sh builds it again)"
        done <<<"$newest"
        echo "qt_build: the newest the archive serves: $(cut -d' ' -f1,2 <<<"$newest" | paste -sd,)"
        ;;
    3) echo "qt_build: Debian's archive is out of reach; the versions are not compared" ;;
    *) fail "build-qt-windows.sh --newest failed: $(cat "$tmp/newest.log")" ;;
esac
finish
