#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# What a screen reader learns of the real program under Wine, through UI Automation, started as a
# Windows user starts it (the Windows platform, on a private X screen): uia_check.exe, a plain
# UIA client, reads the window's tree by a walk and by one FindAll. The menus, the tabs and each
# value field are named (the fields by their units, in their order; on every page, stepped to
# with Ctrl+Tab, each as the label beside it); after «12a» typed into Metre, that field, and only
# it, says in its description that it is not a number, and says nothing again once mended.
#   uia.sh WINDOWS_ENV KVARILAN.exe UIA_CHECK.exe
# Calls the UI Automation core does not implement are listed, and the client takes the next way
# to the same answer where there is one. Exits with 77 (skipped) where this Wine serves no UIA
# client at all (Wine 8: no CUIAutomation). KVARILAN_UIA_TREES=DIR keeps the trees read there.
set -uo pipefail
program=$2 check=$3
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/scratch.sh"
source "$lib/checks.sh"
source "$lib/screen.sh"
source "$lib/wine.sh" "$1"
wine_run=$KVARILAN_WINE_RUN
# The program, the prefix's server and the screen end with the test, in that order.
start_screen "$tmp"
own_prefix wine-uia
stop_server "$KVARILAN_WINE_PREFIX"

# read_tree COMMAND [KEPT]: the tree by uia_check's COMMAND (walk or find), a line per element,
# in $tmp/tree, kept as KEPT (COMMAND unless given) in KVARILAN_UIA_TREES; what the core did not implement, once
# per call, in $tmp/not-implemented. Fails where the client could not read it.
read_tree() {
    local status
    "$wine_run" "$check" Кварилан "$1" </dev/null 2>"$tmp/uia.err" | tr -d '\r' >"$tmp/tree"
    status=${PIPESTATUS[0]}
    tr -d '\r' <"$tmp/uia.err" | sed -n 's/^not implemented: //p' >>"$tmp/not-implemented"
    [[ -z ${KVARILAN_UIA_TREES:-} ]] || cp "$tmp/tree" "$KVARILAN_UIA_TREES/${2:-$1}.txt"
    ((status == 0)) && return 0
    local unserved
    unserved=$(tr -d '\r' <"$tmp/uia.err" | sed -n 's/^unserved: //p')
    if [[ $unserved == "CoCreateInstance(CLSID_CUIAutomation) 0x80040154" ]]; then
        echo "SKIP: $("$KVARILAN_WINE" --version) serves no UI Automation client:" \
             "CoCreateInstance(CLSID_CUIAutomation) is REGDB_E_CLASSNOTREG (0x80040154)," \
             "its uiautomationcore registers no CUIAutomation"
        exit 77
    fi
    fail "the UIA client could not read the tree ($1, status $status): $(tr -d '\r' <"$tmp/uia.err")"
    return 1
}
# The elements of the tree: CONTROL TYPE<TAB>NAME<TAB>DESCRIPTION, in the tree's order.
elements() { awk -F'\t' 'NR > 1 { print $2 "\t" $3 "\t" $4 }' "$tmp/tree"; }
# The names of the elements of TYPE that are children of the first element of PARENT TYPE.
children() {
    awk -F'\t' -v parent="$1" -v type="$2" '
        depth == "" && $2 == parent { depth = $1; next }
        depth != "" && $1 <= depth { exit }
        depth != "" && $1 == depth + 1 && $2 == type { print $3 }' "$tmp/tree"
}
# expect_names WHAT NAME...: expects the names on the standard input, one a line, to be NAMEs in
# their order.
expect_names() {
    local what=$1 seen
    shift
    seen=$(cat)
    [[ $seen == "$(printf '%s\n' "$@")" ]] ||
        fail "$what: the tree names «${seen//$'\n'/», «}», not «$(printf '%s», «' "$@")»"
}
# The description of the field named NAME.
description() { awk -F'\t' -v name="$1" '$2 == "Edit" && $3 == name { print $4; exit }' "$tmp/tree"; }
# wait_description NAME TEXT WHAT KEPT: reads the tree again until the field NAME's description is TEXT; fails with WHAT when it still
# is not once the keys typed were handled (a minute at most after the last read began). The
# tree is kept as KEPT.
wait_description() {
    local name=$1 text=$2 what=$3 deadline=$((SECONDS + 60))
    while read_tree walk "$4" && [[ $(description "$name") != "$text" ]]; do
        ((SECONDS < deadline)) || { fail "$what: «$name» says «$(description "$name")»"; return; }
        sleep 0.2
    done
}

units=(Метр Фут Ярд Дюйм Аршин Сажень 'Морская миля' 'Сухопутная миля' 'Старая русская миля'
       Верста Вершок Парсек 'Световой год' 'Астрономическая ед.' Ангстрем)

start_program "$tmp/program.log" "$wine_run" "$program"
wait_for_window Кварилан "$program_pid" "$tmp/program.log" || exit 1
window=$found_window
settle "$window" || { fail "«Кварилан» never painted: $(screen_listing)"; exit 1; }

read_tree walk || exit 1
cp "$tmp/tree" "$tmp/walk"
[[ $(awk -F'\t' 'NR == 1 { print $1 "\t" $2 "\t" $3 }' "$tmp/tree") == $'0\tWindow\tКварилан' ]] ||
    fail "the tree's root is not the window «Кварилан»: $(head -n 1 "$tmp/tree")"
children MenuBar MenuItem | expect_names "the menu bar" Файл Дополнительно Помошь
children Tab TabItem | expect_names "the tabs" Длинна Масса Объем Скорость Площадь Температура \
    Угол Энергия Мощность Давление
awk -F'\t' '$2 == "Edit" { print $3 }' "$tmp/tree" | expect_names "the Length page's fields" \
    "${units[@]}"
awk -F'\t' '$2 == "Text" { print $3 }' "$tmp/tree" | expect_names "the Length page's labels" \
    "${units[@]}"
described=$(awk -F'\t' '$2 == "Edit" && $4 != ""' "$tmp/tree")
[[ -z $described ]] || fail "fields with a description before anything was typed: $described"

# One FindAll over the subtree finds the same elements as the walk.
read_tree find || exit 1
diff <(awk -F'\t' '{ $1 = ""; print }' "$tmp/walk") <(awk -F'\t' '{ $1 = ""; print }' "$tmp/tree") \
    >"$tmp/walk-find.diff" || fail "FindAll and the walk differ: $(cat "$tmp/walk-find.diff")"

# The focus starts in Metre.
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool type --delay 60 '12a'
wait_description Метр 'Не число' "after «12a» in Metre" walk-12a
described=$(awk -F'\t' '$2 == "Edit" && $3 != "Метр" && $4 != ""' "$tmp/tree")
[[ -z $described ]] || fail "after «12a» in Metre other fields have a description: $described"
xdotool key --delay 40 BackSpace
wait_description Метр '' "after «12a» mended to «12»" walk-12

# Every other page, as Ctrl+Tab steps to it: each field named as its unit's label, spaces and
# line breaks aside.
edits() { awk -F'\t' '$2 == "Edit" { print $3 }' "$tmp/tree"; }
labels() {
    awk -F'\t' '$2 == "Text" { s = $3; gsub(/ +/, " ", s); sub(/^ /, "", s); sub(/ $/, "", s)
                               print s }' "$tmp/tree"
}
shown=$(edits)
for ((page = 2; page <= 10; ++page)); do
    xdotool key --delay 40 ctrl+Tab
    deadline=$((SECONDS + 60))
    while read_tree walk "walk-page$page" && [[ $(edits) == "$shown" ]]; do
        ((SECONDS < deadline)) || { fail "page $page: Ctrl+Tab showed no other fields"; break; }
        sleep 0.2
    done
    shown=$(edits)
    [[ -n $shown && $shown == "$(labels)" ]] ||
        fail "page $page: the fields are named «${shown//$'\n'/», «}», the labels read" \
             "«$(labels | paste -sd '|' | sed 's/|/», «/g')»"
done

if [[ -s $tmp/not-implemented ]]; then
    echo "not implemented by $("$KVARILAN_WINE" --version)'s UI Automation (the client took" \
         "the next way):"
    sort -u "$tmp/not-implemented" | sed 's/^/  /'
fi
finish "the UIA tree as a screen reader reads it: all checks passed"
