#!/usr/bin/env bash
# The program on Qt's Wayland platform, on sway at one scale, as a user meets it: its window
# shows with sway's title bar and none of Qt's own over it (Qt asked sway to draw it); typing
# 12,5 into the Metre field converts into the Foot field; the prefixes window opens from the
# toolbar and the About window from the menu, each with its title bar, and closes when sway closes
# it; and the program writes no warning but the known ones of Qt's own. On a session bus of its
# own, told that a screen reader runs: the fields are read, and the buttons and menus pressed,
# through AT-SPI.
#   program.sh PROGRAM SCALE PICTURES   e.g. program.sh build/ci/app/kvarilan 1.25 DIR
# Leaves what it saw in PICTURES/scale-SCALE-{main,prefixes,about}.png.
set -euo pipefail
here=$(dirname "$0")
lib=$(cd "$here/../lib" && pwd)
# shellcheck source-path=SCRIPTDIR/..
source "$lib/session.sh" "$0" "$@"
# shellcheck source-path=SCRIPTDIR/..
source "$lib/scratch.sh"
# shellcheck source-path=SCRIPTDIR/..
source "$lib/sway.sh"
# shellcheck source-path=SCRIPTDIR/..
source "$here/../../bench/startup/locale.sh"
program=$1 scale=$2 pictures=$3
atspi=("$here/atspi.py")
mkdir -p "$pictures"
what="at ${scale}"

russian_locale "$tmp" wayland
start_sway "$tmp" "$scale"
"${atspi[@]}" enable
log=$tmp/program.log
start_program "$log" env XDG_CONFIG_HOME="$tmp/config" \
    XDG_CACHE_HOME="$tmp/cache" QT_QPA_PLATFORM=wayland LC_ALL=ru_RU.UTF-8 "${locale_env[@]}" \
    "$program"
pid=$program_pid

# check_window TITLE NAME: the window TITLE is shown with sway's title bar, its own surface as
# large as the window Qt has, and settles; its picture goes to PICTURES. Sway first tiles a new
# window, then floats it with its title bar, once it finds that the window has one size only.
check_window() {
    local title=$1 name=$2 x y width height border bar size deadline=$((SECONDS + window_wait))
    wait_for_sway_window "$title" "$pid" "$log" "$what" || return 1
    "${atspi[@]}" wait-frame "$pid" "$title" || { fail "$what: «$title» is not on AT-SPI"; return 1; }
    size=$("${atspi[@]}" size "$pid" "$title")
    while true; do
        read -r x y width height border bar _ <<<"$found_window"
        [[ $border == normal && $bar -gt 0 && $size == "$width $height" ]] && break
        if ((SECONDS >= deadline)); then
            fail "$what: «$title» is ${width}x$height with sway's border $border and a title bar" \
                 "$bar px high, ${size/ /x} in Qt (none of sway's? one of Qt's own?)"
            return 1
        fi
        sleep 0.1
        wait_for_sway_window "$title" "$pid" "$log" "$what" || return 1
    done
    sway_settle "$pictures/scale-$scale-$name.png" "$x,$((y - bar)) ${width}x$((height + bar))" ||
        fail "$what: «$title» never settled"
}

check_window "Кварилан" main
# Each wtype makes a new virtual keyboard, whose keymap sway takes in a step of its own that
# nothing outside shows: a key sent at once is lost, on sway 1.7 one start in three. wtype pauses
# before typing; a key lost all the same shows in the field's text.
wtype -s 200 12,5
"${atspi[@]}" wait-text "$pid" "Метр" "12,5" || fail "$what: typed 12,5 into the Metre field"
"${atspi[@]}" wait-text "$pid" "Фут" "41,01" || fail "$what: 12,5 m is not 41,01 ft"
sway_settle "$pictures/scale-$scale-main.png" "$(sway_windows "$pid" |
    awk '{ printf "%d,%d %dx%d", $1, $2 - $6, $3, $4 + $6 }')" || fail "$what: never settled"

# open ROLE NAME TITLE PICTURE: opens the window TITLE by pressing ROLE NAME, checks it, and
# closes it with Esc.
open() {
    local role=$1 name=$2 title=$3 picture=$4
    # The program answers only once the window, modal, has closed, after AT-SPI gave up waiting
    # on a busy machine: the window shown is the answer here.
    "${atspi[@]}" press "$pid" "$role" "$name" 2>"$tmp/press.log" &
    local press=$!
    # Closed as its title bar's close button closes it: sway asks the program to.
    check_window "$title" "$picture" &&
        swaymsg "[pid=$pid title=\"^${title//./\\.}\$\"] kill" >/dev/null &&
        { wait_sway_gone "$title" "$pid" || fail "$what: «$title» stays after sway closed it"; }
    kill "$press" 2>/dev/null || true
    wait "$press" 2>/dev/null || true
    if grep -q "no .* to press" "$tmp/press.log"; then fail "$what: $(cat "$tmp/press.log")"; fi
}
open push-button "Десятичные приставки" "Десятичные приставки." prefixes
open menu-item "О программе" "О программе" about

stop_program TERM
# Qt's own, in its Wayland plugin, not the program's: the window's scale is read once more
# when it is painted at a fractional scale on sway; GNOME Shell sends the text input's leave
# for a surface already gone.
known='The cached device pixel ratio value was stale on window update'
known+='|^qt\.qpa\.wayland\.textinput: .*Got leave event for surface 0x0'
grep -E "$known" "$log" | sort | uniq -c | sed 's/^/Qt'"'"'s own, known: /' || true
if grep -vE "$known" "$log" | grep -q .; then
    fail "$what: the program wrote: $(grep -vE "$known" "$log" | head -c 3000)"
fi
finish "the program on sway at ${scale}: shown, converts, both windows open and close"
