#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# What `cmake --install` puts under the prefix: the files a desktop looks for, named by the app
# id, and valid for desktop-file-validate and appstreamcli; the manual page and the changelog.
#   installed_files.sh BUILD_DIR SOURCE_DIR APP_ID VERSION
set -euo pipefail
build=$1 source=$2 id=$3 version=$4
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/checks.sh"
source "$lib/package.sh"

root=$tmp/root
install_into "$build" "$root"
share=$root/usr/share
desktop=$share/applications/$id.desktop
metainfo=$share/metainfo/$id.metainfo.xml

[[ -x $root/usr/bin/kvarilan ]] || fail "no executable usr/bin/kvarilan"
man_page=$share/man/man1/kvarilan.1.gz
changelog=$share/doc/kvarilan/changelog.gz
for file in "$desktop" "$metainfo" "$share/icons/hicolor/scalable/apps/$id.svg" \
            "$share/doc/kvarilan/copyright" "$man_page" "$changelog"; do
    [[ -s $file ]] || fail "missing or empty: ${file#"$root"/}"
done
for size in 16 22 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x$size/apps/$id.png
    description=$(file -b "$png" 2>&1)
    [[ $description == "PNG image data, $size x $size,"* ]] ||
        fail "${png#"$root"/}: expected a $size x $size PNG, found: $description"
done

# The manual page and the changelog as Debian has them: gzip at its best compression (XFL 2),
# with no name nor time in the header, on "Unix" (3).
for file in "$man_page" "$changelog"; do
    [[ -s $file ]] || continue
    header=$(od -An -tx1 -N10 "$file" | tr -d ' \n')
    [[ $header == 1f8b0800000000000203 ]] ||
        fail "${file#"$root"/}: gzip header $header, expected 1f8b0800000000000203"
done
if [[ -s $man_page ]]; then
    zcat "$man_page" >"$tmp/kvarilan.1"
    grep -q "^\.TH KVARILAN 1 \"[0-9-]*\" \"Kvarilan $version\"" "$tmp/kvarilan.1" ||
        fail "manual page: its .TH line does not name Kvarilan $version:" \
             "$(head -n 1 "$tmp/kvarilan.1")"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "SEE ALSO"; do
        grep -qx "\.SH \"*$section\"*" "$tmp/kvarilan.1" || fail "manual page: no $section section"
    done
    # What man says while setting it, as lintian asks it.
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$tmp/kvarilan.1" \
        2>"$tmp/man.log" >/dev/null || fail "man could not set the manual page"
    [[ ! -s $tmp/man.log ]] || { cat "$tmp/man.log" >&2; fail "man warns about the manual page"; }
fi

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
# The changelog's newest entry is this version's, released on the day the metadata gives.
if [[ -s $changelog ]]; then
    zcat "$changelog" >"$tmp/changelog"
    logged=$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)
    [[ $logged == "$version" ]] || fail "changelog: the newest entry is for $logged, not $version"
    released=$(sed -n 's/.*<release version="'"$version"'" date="\([0-9-]*\)".*/\1/p' "$metainfo")
    logged=$(date -u -d "$(dpkg-parsechangelog -l "$tmp/changelog" -S Date)" +%F)
    [[ $logged == "$released" ]] ||
        fail "changelog: $version dated $logged, the metadata's release $released"
fi
# The screenshot the metadata shows is the one kept with the sources.
[[ $(file -b "$source/docs/screenshots/main-window.png") == "PNG image data"* ]] ||
    fail "docs/screenshots/main-window.png is not a PNG"

finish
