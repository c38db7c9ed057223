#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# The menu from the keyboard, through the real program on a private X screen, keys pressed with
# xdotool and what shows seen from outside: Alt alone changes the window (the bar's first title
# shown current) and Esc brings it back as it was, the menus open as windows of their own (Alt
# then Down, F10: Esc closes the one F10 opened straight back to the field), Alt, the arrows and
# Enter open the prefixes window, Alt+F leaves the field's text as it was, and AltGr (a German
# layout's AltGr+Q, @) types into it.
#   menu_keys.sh PROGRAM
set -uo pipefail
program=$1
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/scratch.sh"
source "$lib/screen.sh"
export LC_ALL=C.UTF-8
start_screen "$tmp"
# qt6ct with the style's own palette and a caret that does not blink, so that the window's
# picture stays the same while nothing happens.
mkdir -p "$tmp/qt6ct"
printf '[Appearance]\ncustom_palette=false\nstyle=Fusion\n[Interface]\ncursor_flash_time=0\n' \
    >"$tmp/qt6ct/qt6ct.conf"
start_program "$tmp/log" env XDG_CONFIG_HOME="$tmp" QT_QPA_PLATFORMTHEME=qt6ct \
    QT_QPA_PLATFORM=xcb "$program"
wait_for_window "Кварилан" "$program_pid" "$tmp/log" || finish
main=$found_window
xdotool windowfocus --sync "$main" 2>/dev/null
settle "$main" || finish
picture() { xwd -silent -id "$main" 2>/dev/null | md5sum; }
# as_typed WHAT: the window settles back to its picture with only «125» typed.
as_typed() {
    settle "$main" && [[ $(picture) == "$typed" ]] || fail "$1: the window is not as it was"
}
# changes WHAT: the window's picture comes to differ from the typed one.
changes() {
    local deadline=$((SECONDS + window_wait))
    while ((SECONDS < deadline)); do
        settle "$main" && [[ $(picture) != "$typed" ]] && return 0
    done
    fail "$1: the window did not change"
}
# opens WHAT ESCAPES KEYS...: the keys open a window of its own (a menu), which the first Esc
# closes; ESCAPES Esc in all bring the window back as it was.
opens() {
    local what=$1 escapes=$2 before id
    shift 2
    before=$(visible_windows)
    xdotool key --delay 100 "$@"
    if id=$(new_window "$before"); then
        xdotool key Escape
        wait_gone "$id" || fail "$what: the menu stayed open"
        ((escapes < 2)) || xdotool key Escape
    else
        fail "$what: no menu opened; $(screen_listing)"
    fi
    as_typed "$what, then Esc"
}

xdotool type --delay 50 125
settle "$main"
typed=$(picture)

xdotool key alt+f
as_typed "Alt+F"

xdotool key alt
changes "Alt alone"
xdotool key Escape
as_typed "Alt, then Esc"

# From a menu reached through the bar Esc steps back to the bar, from one F10 opened to the field.
opens "Alt, then Down" 2 alt Down
opens "F10" 1 F10

xdotool key --delay 100 alt Right Down Return
if wait_for_window "Десятичные приставки." "$program_pid" "$tmp/log" "Alt, Right, Down, Enter"; then
    prefixes=$found_window
    xdotool windowfocus --sync "$prefixes" 2>/dev/null
    xdotool key Escape
    wait_gone "$prefixes" || fail "the prefixes window did not close"
    # With no window manager here to make the main window active again, this script does.
    xdotool windowfocus --sync "$main" 2>/dev/null
    as_typed "the prefixes window closed"
fi

# AltGr is the X key ISO_Level3_Shift, not Alt: on a German layout AltGr+Q types @.
setxkbmap -layout de
xdotool key ISO_Level3_Shift+q
changes "AltGr+Q"
finish "menu keys: all checks passed"
