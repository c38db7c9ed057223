#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# The real program under Wine, started as a Windows user starts it (the Windows platform, on a
# private X screen), following the desktop while it runs:
# - the decimal symbol changed as Region changes it (SetLocaleInfo, then the "intl" broadcast):
#   what is typed next reads and shows the new symbol, values already shown keep theirs;
# - the app mode (AppsUseLightTheme, then the "ImmersiveColorSet" broadcast): dark at start-up,
#   switched both ways while open, and light again exactly as before.
# Fields are read through the clipboard, colours from the screen, both by desktop_change.exe.
#   desktop.sh WINDOWS_ENV KVARILAN.exe DESKTOP_CHANGE.exe
set -uo pipefail
program=$2 change=$3
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/scratch.sh"
source "$lib/checks.sh"
source "$lib/screen.sh"
source "$lib/wine.sh" "$1"
wine_run=$KVARILAN_WINE_RUN
# The program, the prefix's server and the screen end with the test, in that order.
start_screen "$tmp"
own_prefix wine-desktop
stop_server "$KVARILAN_WINE_PREFIX"

desktop() { "$wine_run" "$change" "$@" </dev/null 2>>"$tmp/change.log" | tr -d '\r'; }

window=
# Starts the program and waits until its window is painted.
show_program() {
    start_program "$tmp/program.log" "$wine_run" "$program"
    wait_for_window Кварилан "$program_pid" "$tmp/program.log" || return 1
    window=$found_window
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # A spot of bare window: the status bar, below the pages.
    spot_x=$((X + WIDTH / 2)) spot_y=$((Y + HEIGHT - 6))
    # Painted once the spot is no longer the black of a window not painted yet.
    [[ $(wait_for_colour_other_than 000000) != 000000 ]] ||
        { fail "«Кварилан» never painted: $(screen_listing)"; return 1; }
}

colour() { desktop pixel "$spot_x" "$spot_y"; }
# Waits for the spot to show COLOUR (RRGGBB), for a minute at most after the change that leads
# to it was handled; prints what it shows last.
wait_for_colour() {
    local seen deadline=$((SECONDS + 60))
    while seen=$(colour) && [[ $seen != "$1" ]] && ((SECONDS < deadline)); do sleep 0.2; done
    echo "$seen"
}
wait_for_colour_other_than() {
    local seen deadline=$((SECONDS + window_wait))
    while seen=$(colour) && [[ -z $seen || $seen == "$1" ]] && ((SECONDS < deadline)); do
        sleep 0.2
    done
    echo "$seen"
}
picture() { xwd -silent -id "$window" | md5sum | cut -d' ' -f1; }

keys() { xdotool key --delay 40 "$@"; }
# The text of the field TABS fields after the focused one, copied to the clipboard; the focus
# goes back where it was, with the whole text selected.
field() {
    local forward=() back=()
    for ((i = 0; i < $1; ++i)); do forward+=(Tab) back+=(shift+Tab); done
    keys "${forward[@]}" ctrl+a ctrl+c
    desktop clipboard
    keys "${back[@]}"
}
# Replaces the text of the focused field, as typed.
type_text() {
    keys ctrl+a BackSpace
    xdotool type --delay 60 "$1"
}
# Waits for Inch to show TEXT, as the keys before it and the copy to the clipboard are handled
# in turn; fails with WHAT when it shows something else still a minute on.
expect_inch() {
    local seen deadline=$((SECONDS + 60))
    while seen=$(field 3) && [[ $seen != "$1" ]]; do
        ((SECONDS < deadline)) || { fail "$2: Inch shows «$seen», not «$1»"; return; }
        sleep 0.3
    done
}

# --- The decimal symbol -------------------------------------------------------------------------
desktop decimal ',' >/dev/null || fail "could not set the decimal symbol"
desktop app-mode light >/dev/null
show_program || exit 1
xdotool windowfocus --sync "$window" 2>/dev/null
# The focus starts in Metre; Inch is three fields on.
type_text '2,5'
expect_inch '98,43' "2,5 m with «,»"

desktop decimal '.' >/dev/null || fail "could not set the decimal symbol"
expect_inch '98,43' "after the change, before typing (what is shown stays)"
type_text '3.5'
expect_inch '137.8' "3.5 m after the change to «.»"
# Typed key by key: «3» is 3 m, then «3,» and «3,5» are not numbers and leave Inch as it was.
type_text '3,5'
expect_inch '118.1' "3,5 m after the change to «.»"

desktop decimal ',' >/dev/null
type_text '2,5'
expect_inch '98,43' "2,5 m after the change back to «,»"

# --- The app mode ----------------------------------------------------------------------------------
light=$(colour)
light_picture=$(picture)
[[ $light != 323232 ]] || fail "light mode shows the dark window colour"
desktop app-mode dark >/dev/null
seen=$(wait_for_colour 323232)
[[ $seen == 323232 ]] || fail "light to dark while open: the window shows #$seen, not #323232"
desktop app-mode light >/dev/null
seen=$(wait_for_colour "$light")
[[ $seen == "$light" ]] || fail "dark to light while open: the window shows #$seen, not #$light"
# The caret blinks (under Wine whatever CursorBlinkRate says): the picture comes back with it.
deadline=$((SECONDS + 60))
while [[ $(picture) != "$light_picture" ]]; do
    ((SECONDS < deadline)) || { fail "back in light mode the window is not as it was"; break; }
    sleep 0.2
done
stop_program

desktop app-mode dark >/dev/null
show_program || exit 1
seen=$(colour)
[[ $seen == 323232 ]] || fail "dark at start-up: the window shows #$seen, not #323232"
desktop app-mode light >/dev/null
seen=$(wait_for_colour "$light")
[[ $seen == "$light" ]] || fail "dark at start-up, then light: the window shows #$seen"
stop_program

finish
