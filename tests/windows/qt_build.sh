#!/usr/bin/env bash
# The Qt for Windows the build links, as scripts/build-qt-windows.sh installed it, is one that a
# rebuild anywhere else makes again, bit for bit: its DLLs and plugins (those the packages ship,
# and Qt Test's) hold no path of the cache it was built in, nor of its build folder there, and no
# time in their PE headers or export tables. tests/packaging/qt-rebuild.sh builds it a second
# time, elsewhere, and compares.
#   qt_build.sh QT_PREFIX
set -uo pipefail
source "$(dirname "$0")/../lib/checks.sh"
[[ -d $1 ]] || { echo "no Qt for Windows in $1" >&2; exit 1; }
qt=$(cd "$1" && pwd -P)
objdump=${KVARILAN_OBJDUMP:-x86_64-w64-mingw32-objdump}

# The install's own folder, the cache's (as given and as resolved, where a link leads elsewhere)
# and the build's (work-<key> beside the install, gone once it is installed).
key=${qt##*-}
paths=("$qt" "$(dirname "$qt")" "work-$key")
[[ $(dirname "$1") == "$(dirname "$qt")" ]] || paths+=("$(dirname "$1")")

libraries=(bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll
           plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll)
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
finish
