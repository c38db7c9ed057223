#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# The real program's text under Wine, started as a Windows user starts it (the Windows platform,
# on a private X screen), at 100, 125, 150 and 200 % (the desktop's LogPixels), in the light and
# dark app modes and a high-contrast scheme. After «-12,5» in Metre, text_check.exe reads every
# text-bearing control off the screen (menu titles, tab captions, group-box captions, unit
# labels, the fields' results, the prefixes table, the About window) and compares each string
# with GDI's drawing of it in the system's UI face: its strokes all there, its weight (bold
# captions bold) and its height.
#   text.sh WINDOWS_ENV KVARILAN.exe TEXT_CHECK.exe DESKTOP_CHANGE.exe DEVELOPER WEB EMAIL
# KVARILAN_TEXT_PICTURES=DIR keeps every crop and reference there, and a picture of each window;
# KVARILAN_TEXT_CASES="96-light 144-dark ..." runs only those cases; KVARILAN_WINDOWS_VERSION=win11
# (a name of winecfg's) sets the prefix's Windows version.
set -uo pipefail
program=$2 check=$3 change=$4 developer=$5 web=$6 email=$7
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/scratch.sh"
source "$lib/checks.sh"
source "$lib/screen.sh"
source "$lib/wine.sh" "$1"
wine_run=$KVARILAN_WINE_RUN
pictures=${KVARILAN_TEXT_PICTURES:-}

# Room for the windows at 200 %. The program, the prefix's server and the screen end with the
# test, in that order.
start_screen "$tmp" 2048x1536
version=${KVARILAN_WINDOWS_VERSION:-}
own_prefix wine-text${version:+-$version}
# A fresh prefix each run: the high-contrast colours stay once set.
rm -rf "$KVARILAN_WINE_PREFIX" "$KVARILAN_WINE_PREFIX.lock"
stop_server "$KVARILAN_WINE_PREFIX"

reg_desktop() {
    "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1
}
"$wine_run" "$change" decimal ',' >/dev/null 2>&1 || fail "could not set the decimal symbol"
if [[ -n $version ]]; then
    "$wine_run" winecfg /v "$version" >/dev/null 2>&1 || fail "could not set Windows $version"
fi

window='' dialog=''
# Starts the program and waits until its window is painted.
show_program() {
    start_program "$tmp/program.log" "$wine_run" "$program"
    wait_for_window Кварилан "$program_pid" "$tmp/program.log" "$case" || return 1
    window=$found_window
    settle "$window" || { fail "$case: «Кварилан» never painted: $(screen_listing)"; return 1; }
}
# Ends the program and the prefix's server, which writes the registry as it ends.
close_program() {
    stop_program
    stop_server "$KVARILAN_WINE_PREFIX"
}
# The text of the focused field, copied to the clipboard; the caret back at its end.
field_text() {
    xdotool key --delay 40 ctrl+a ctrl+c End
    "$wine_run" "$change" clipboard </dev/null 2>/dev/null | tr -d '\r'
}
# Types TEXT into the focused field, then waits until the field holds it (every key handled:
# the keys that read it come after) and the window is painted again.
type_into_field() {
    local seen deadline=$((SECONDS + window_wait))
    xdotool type --delay 60 -- "$1"
    while seen=$(field_text) && [[ $seen != "$1" ]]; do
        ((SECONDS < deadline)) || { fail "$case: the field shows «$seen», not «$1»"; break; }
        sleep 0.2
    done
    settle "$window"
}
# Opens a window from the menu as a user does: a click on the menu's title (where the check of
# the main window found it), then, once the menu is open and painted, KEYS. Sets $dialog to the
# window NAME once it is painted.
open_from_menu() {
    local title=$1 keys=$2 name=$3 at before menu
    read -r -a at <<<"$(found_at "$title")"
    ((${#at[@]} == 2)) || { fail "$case: «$title» not found in the main window"; return 1; }
    before=$(visible_windows)
    xdotool mousemove --window "$window" $((at[0] + 5)) $((at[1] + 3)) click 1
    if ! menu=$(new_window "$before") || ! settle "$menu"; then
        fail "$case: the menu «$title» did not open: $(screen_listing)"
        return 1
    fi
    # shellcheck disable=SC2086  # one key a word
    xdotool key --delay 100 $keys
    wait_for_window "$name" "$program_pid" "$tmp/program.log" "$case" || return 1
    dialog=$found_window
    settle "$dialog" || { fail "$case: «$name» never painted: $(screen_listing)"; return 1; }
}
# Closes the window $dialog with Escape, and waits until it is gone.
close_dialog() {
    xdotool key Escape
    wait_gone "$dialog" || fail "$case: the window $dialog stayed open after Escape"
}

# Compares the strings of CHECKS (text_check's lines, on stdin) in window TITLE; prints where each
# was found. $case names the case in failures and pictures.
check() {
    local title=$1 id=$2 tone=$3 out=$tmp/$case
    mkdir -p "$out"
    [[ -z $pictures ]] || xwd -silent -id "$id" >"$pictures/$case-$title.xwd"
    { echo "$title"; cat; } |
        KVARILAN_TEXT_PICTURES=$pictures "$wine_run" "$check" "$tone" 'Z:'"${out//\//\\}" \
            >"$out/result.txt" 2>&1
    local status=$?
    tr -d '\r' <"$out/result.txt" | tee "$out/$title.txt" | sed "s/^/$case $title: /"
    if ((status != 0)); then
        fail "$case: text of «$title» not as drawn by GDI (text_check's status $status, crops in $out)"
        [[ -z $pictures ]] || cp "$out"/*.pgm "$pictures/" 2>/dev/null
    fi
    [[ -z $pictures ]] || for f in "$out"/*.pgm; do
        [[ -e $f ]] && cp "$f" "$pictures/$case-$(basename "$f")"
    done
}
# Where the check of the main window found STRING, in pixels of its client area: "X Y".
found_at() {
    sed -n "s/^.*«$1».* at \([0-9]*\),\([0-9]*\),.*$/\1 \2/p" "$tmp/$case/Кварилан.txt" | head -n 1
}

# Where to look in the main window (x0 y0 x1 y1, logical pixels): menus and tabs in their bands;
# the captions on the page, below the tabs, whose rows depend on the face; each unit's label and
# field in its row, from where its box's caption was found (checks 14 and 15).
menu='0 0 471 26'
tabs='0 40 471 120'
page='0 60 471 507'
row() { echo "$1 $((33 + 24 * ($3 - 1) - 10)) $2 $((33 + 24 * ($3 - 1) + 30))"; }
main_checks() {
    local item n
    for item in Файл Дополнительно Помошь; do echo "$menu 11 400 100 $item"; done
    for item in Длинна Масса Объем Скорость Площадь Температура Угол Энергия Мощность Давление; do
        echo "$tabs 11 400 100 $item"
    done
    echo "$page 15 700 fit Единица Измерения"
    echo "$page 15 700 fit Числовое значение"
    # The longest first: the stretch the labels are drawn with is found from it.
    echo "@14 $(row -10 175 9) 15 400 fit Старая русская миля"
    n=0
    for item in Метр Фут Ярд Дюйм Аршин Сажень 'Морская миля' 'Сухопутная миля' '' Верста \
                Вершок Парсек 'Световой год' 'Астрономическая ед.' Ангстрем; do
        n=$((n + 1))
        [[ -z $item ]] || echo "@14 $(row -10 175 $n) 15 400 fit $item"
    done
    # Every digit, the separator, «-» and «E».
    n=0
    for item in -12,5 -41,01 -13,67 -492,1 -17,58 -5,859 -0,006749 -0,007767 -0,001674 \
                -0,01172 -281,2 -4,054E-0016 -1,321E-0015 -8,361E-0011 -1,25E0011; do
        n=$((n + 1))
        echo "@15 $(row -10 230 $n | awk '{print $1, $2 + 7, $3, $4 + 7}') 15 400 100 $item"
    done
}
prefixes_checks() {
    # Rows of 24 pixels under the header, columns of 150, 70, 150 and 100.
    local row=0 left top
    while IFS='|' read -r name power international russian; do
        top=$((row * 24)) left=0
        local column=0 cell
        for cell in "$name" "$power" "$international" "$russian"; do
            local width=$((column == 0 ? 150 : column == 1 ? 70 : column == 2 ? 150 : 100))
            echo "$left $top $((left + width)) $((top + 24)) 11 400 100 $cell"
            left=$((left + width)) column=$((column + 1))
        done
        row=$((row + 1))
    done <<'EOF'
Наименование|10^X|Международное обозн.|Русское обозн.
ПИКО|-12|р|п
НАНО|-9|n|н
МИКРО|-6|м|мк
МИЛЛИ|-3|m|м
САНТИ|-2|c|с
ДЕЦИ|-1|d|д
ДЕКА|1|da|да
ГЕКТО|2|h|г
КИЛО|3|k|к
МЕГА (мег)|6|M|М
ГИГА|9|G|Г
ТЕРА|12|T|Т
EOF
}
about_checks() {
    echo "0 0 356 60 15 700 100 Программа"
    echo "0 20 356 60 15 700 100 Кварилан 1.0.0"
    echo "0 55 356 90 15 700 100 Описание"
    local line
    for line in 'Программа осуществляет автоматический' 'перевод различных единиц измерения' \
                'ВЕРСИЯ 1.0.0.' "Разработчик программы - $developer."; do
        echo "0 85 340 200 10 400 100 $line"
    done
    echo "75 200 356 228 12 700u 100 $web"
    echo "75 224 356 252 12 700u 100 E-mail: $email"
    echo "130 258 230 294 10 400 100 OK"
}

# One case: the DPI, the scheme; the main window, then the prefixes and About windows opened
# from the menu as a user opens them.
run_case() {
    local dpi=$1 scheme=$2 tone=light
    case=$dpi-$scheme
    reg_desktop LogPixels REG_DWORD "$dpi"
    case $scheme in
        light) "$wine_run" "$change" app-mode light >/dev/null 2>&1 ;;
        dark) "$wine_run" "$change" app-mode dark >/dev/null 2>&1; tone=dark ;;
        contrast) "$wine_run" "$change" high-contrast >/dev/null 2>&1; tone=dark ;;
    esac
    # The settings reach the program through the registry, which the server writes as it ends.
    stop_server "$KVARILAN_WINE_PREFIX"
    show_program || { close_program; return; }
    xdotool windowfocus --sync "$window" 2>/dev/null
    type_into_field -12,5
    check Кварилан "$window" "$tone" < <(main_checks)

    # Дополнительно, then its second item (the first is disabled): the prefixes.
    if open_from_menu Дополнительно 'Down Down Return' 'Десятичные приставки.'; then
        check 'Десятичные приставки.' "$dialog" "$tone" < <(prefixes_checks)
        close_dialog
    else
        fail "$case: the prefixes window did not open from the menu"
    fi
    if open_from_menu Помошь 'Down Return' 'О программе'; then
        check 'О программе' "$dialog" "$tone" < <(about_checks)
        close_dialog
    else
        fail "$case: the About window did not open from the menu"
    fi
    close_program
}

# High contrast comes last: nothing turns it off again in this prefix.
# KVARILAN_TEXT_CASES picks some, as "DPI-SCHEME ...".
for one in ${KVARILAN_TEXT_CASES:-96-light 120-light 144-light 192-light 96-dark 144-dark 96-contrast 144-contrast}; do
    run_case "${one%-*}" "${one#*-}"
done
finish
