#!/usr/bin/env bash
# What `cmake --install` puts under the prefix: the files a desktop looks for, named by the app
# id, and valid for desktop-file-validate and appstreamcli.
#   installed_files.sh BUILD_DIR SOURCE_DIR APP_ID VERSION
set -euo pipefail
build=$1 source=$2 id=$3 version=$4
. "$(dirname "$0")/common.sh"

root=$tmp/root
install_into "$build" "$root"
share=$root/usr/share
desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml

[[ -x $root/usr/bin/kvarilan ]] || fail "no executable usr/bin/kvarilan"
for file in "$desktop" "$metainfo" "$share/icons/hicolor/scalable/apps/$id.svg" \
            "$share/doc/kvarilan/copyright"; do
    [[ -s $file ]] || fail "missing or empty: ${file#"$root"/}"
done
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x$size/apps/$id.png
    description=$(file -b "$png" 2>&1)
    [[ $description == "PNG image data, $size x $size,"* ]] ||
        fail "${png#"$root"/}: expected a $size x $size PNG, found: $description"
done
[[ -s $desktop && -s $metainfo ]] || finish

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 ||
    { cat "$tmp/appstream.log" >&2; fail "appstreamcli rejects $id.metainfo.xml"; }

# The desktop entry: key and the value it must have.
expected=(
    "Type=Application"
    "Name=Кварилан"
    "Name[ru]=Кварилан"
    "Comment[ru]=Перевод единиц измерения"
    "Exec=kvarilan"
    "Icon=$id"
    "Terminal=false"
    "StartupNotify=true"
    "Categories=Utility;Calculator;"
)
for pair in "${expected[@]}"; do
    key=${pair%%=*}
    actual=$(desktop_value "$desktop" "$key")
    [[ $actual == "${pair#*=}" ]] || fail "desktop entry: $key is '$actual', expected '${pair#*=}'"
done
for key in GenericName Comment; do
    [[ -n $(desktop_value "$desktop" "$key") ]] || fail "desktop entry: no $key"
done
keywords=$(desktop_value "$desktop" Keywords)
[[ $keywords == *единицы* && $keywords == *units* ]] ||
    fail "desktop entry: Keywords lack Russian or English words: $keywords"

# The metadata: pattern that must match one of its lines.
expected=(
    "<id>$id</id>"
    "<launchable type=\"desktop-id\">$id.desktop</launchable>"
    "<project_license>MIT</project_license>"
    "<summary xml:lang=\"ru\">[^<]+</summary>"
    "<p xml:lang=\"ru\">"
    "<developer_name>[^<]+</developer_name>"
    "<content_rating type=\"oars-1"
    "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\""
    "<image[^>]*>https://[^<]+/screenshots/main-window.png</image>"
)
for pattern in "${expected[@]}"; do
    grep -Eq -- "$pattern" "$metainfo" || fail "metainfo: nothing matches $pattern"
done
# The screenshot the metadata shows is the one kept with the sources.
[[ $(file -b "$source/docs/screenshots/main-window.png") == "PNG image data"* ]] ||
    fail "docs/screenshots/main-window.png is not a PNG"

finish
