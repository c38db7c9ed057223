#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# The menu from the keyboard through the real program under Wine, started as a Windows user
# starts it (the Windows platform, on a private X screen), in the light app mode (the native
# style) and the dark one (Fusion's dark palette): Alt+F types nothing into the field; Alt
# pressed and released alone changes the menu bar (its first title shown current) and Esc brings
# it back; Alt then Down opens a menu (a window of its own) that Esc closes and one more takes
# the keyboard out of the bar; F10 opens one that one Esc closes back to the field; Alt, Right,
# Down, Down and Enter open the prefixes window. After each, a digit typed lands in the field: the
# focus is back where it was. The field is read through the clipboard by desktop_change.exe.
#   menu_keys.sh WINDOWS_ENV KVARILAN.exe DESKTOP_CHANGE.exe
# KVARILAN_WINDOWS_VERSION=win11 (a name of winecfg's) sets the prefix's Windows version first:
# on Windows 11 Qt picks its windows11 style, and the program keeps the Vista one, as it logs.
set -uo pipefail
program=$2 change=$3
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/scratch.sh"
source "$lib/checks.sh"
source "$lib/screen.sh"
source "$lib/wine.sh" "$1"
wine_run=$KVARILAN_WINE_RUN
# The program, the prefix's server and the screen end with the test (the library's exit hooks).
version=${KVARILAN_WINDOWS_VERSION:-}
own_prefix wine-menu-keys${version:+-$version}

start_screen "$tmp"
stop_server "$KVARILAN_WINE_PREFIX"
if [[ -n $version ]]; then
    "$wine_run" winecfg /v "$version" >/dev/null 2>&1 || fail "could not set Windows $version"
    stop_server "$KVARILAN_WINE_PREFIX"
fi
export QT_LOGGING_RULES='kvarilan.scheme.debug=true'

desktop() { "$wine_run" "$change" "$@" </dev/null 2>>"$tmp/change.log" | tr -d '\r'; }
keys() { xdotool key --delay 100 "$@"; }

window='' case=''
show_program() {
    start_program "$tmp/program.log" "$wine_run" "$program"
    wait_for_window Кварилан "$program_pid" "$tmp/program.log" "$case" || return 1
    window=$found_window
    xdotool windowfocus --sync "$window" 2>/dev/null
    settle "$window" || { fail "$case: «Кварилан» never painted: $(screen_listing)"; return 1; }
}
close_program() {
    stop_program
    stop_server "$KVARILAN_WINE_PREFIX"
}

# The picture of the window's top band, where the menu bar is and no caret blinks: the rows of
# xwd's picture above the tab strip.
band() {
    xwd -silent -id "$window" 2>/dev/null >"$tmp/picture.xwd" || return 1
    local header colours line
    header=$(od -An -tu4 --endian=big -N4 "$tmp/picture.xwd" | tr -d ' ')
    line=$(od -An -tu4 --endian=big -j 48 -N4 "$tmp/picture.xwd" | tr -d ' ')
    colours=$(od -An -tu4 --endian=big -j 76 -N4 "$tmp/picture.xwd" | tr -d ' ')
    tail -c +$((header + colours * 12 + 1)) "$tmp/picture.xwd" | head -c $((line * band_rows)) |
        md5sum
}
# band_settled: the band's picture once the same three times running.
band_settled() {
    local a b c deadline=$((SECONDS + window_wait))
    a=$(band) b=$(band)
    while c=$(band) && ! [[ $a == "$b" && $b == "$c" ]] && ((SECONDS < deadline)); do
        a=$b b=$c
        sleep 0.2
    done
    echo "$c"
}
# band_changes WHAT: waits until the band shows other than it does idle (WHAT names the keys).
band_changes() {
    local deadline=$((SECONDS + window_wait))
    while [[ $(band_settled) == "$idle" ]]; do
        ((SECONDS < deadline)) || { fail "$case: $1: the menu bar did not change"; return 1; }
        sleep 0.2
    done
}
# band_back WHAT: waits until the band shows as it does idle.
band_back() {
    local deadline=$((SECONDS + window_wait))
    while [[ $(band_settled) != "$idle" ]]; do
        ((SECONDS < deadline)) || { fail "$case: $1: the menu bar is not as it was"; return 1; }
        sleep 0.2
    done
}

# The text of the focused field, copied to the clipboard, the caret back at its end.
field_text() {
    keys ctrl+a ctrl+c End
    desktop clipboard
}
# types DIGIT WHAT: DIGIT typed comes to the field after its text so far: the focus is there,
# and what WHAT pressed typed nothing.
typed=''
types() {
    local seen deadline=$((SECONDS + window_wait))
    xdotool type --delay 60 -- "$1"
    typed+=$1
    while seen=$(field_text) && [[ $seen != "$typed" ]]; do
        ((SECONDS < deadline)) || {
            fail "$case: after $2 the field shows «$seen», not «$typed»"
            typed=$seen
            return 1
        }
        sleep 0.2
    done
}
# opens WHAT ESCAPES KEYS...: the keys open a menu, a window of its own, which the first Esc
# closes; ESCAPES Esc in all bring the bar back as it was.
opens() {
    local what=$1 escapes=$2 before menu
    shift 2
    before=$(visible_windows)
    keys "$@"
    if menu=$(new_window "$before"); then
        keys Escape
        wait_gone "$menu" || fail "$case: $what: Esc left the menu open"
        ((escapes < 2)) || keys Escape
    else
        fail "$case: $what: no menu opened; $(screen_listing)"
    fi
    band_back "$what, then Esc"
}

run_case() {
    case=$1
    desktop app-mode "$case" >/dev/null || fail "$case: could not set the app mode"
    # The setting reaches the program through the registry, which the server writes as it ends.
    stop_server "$KVARILAN_WINE_PREFIX"
    show_program || { close_program; return; }
    grep -q 'style: windowsvista ' "$tmp/program.log" ||
        fail "$case: not drawn in the Vista style: $(grep 'style: ' "$tmp/program.log")"
    # The menu bar's band: up to the tab strip, 40 logical pixels from the window's top at 96 dpi.
    band_rows=36
    typed=''
    types 125 "typing" || { close_program; return; }
    idle=$(band_settled)

    keys alt+f
    types 4 "Alt+F"

    keys alt
    band_changes "Alt alone" && {
        keys Escape
        band_back "Alt, then Esc"
    }
    types 5 "Alt, then Esc"

    # From a menu reached through the bar Esc steps back to the bar; from one F10 opened, to the
    # field.
    opens "Alt, then Down" 2 alt Down
    types 6 "Alt, Down, Esc, Esc"
    opens "F10" 1 F10
    types 7 "F10, Esc"

    # The rest once the menu is open and painted: keys meant for it go nowhere before. Its first
    # command cannot be chosen; the native style lets it be current, as Windows does, Fusion
    # passes over it: Down reaches the second in both.
    local before menu
    before=$(visible_windows)
    keys alt Right Down
    if menu=$(new_window "$before") && settle "$menu"; then
        keys Down Return
    else
        fail "$case: Alt, Right, Down: no menu opened; $(screen_listing)"
    fi
    if wait_for_window "Десятичные приставки." "$program_pid" "$tmp/program.log" \
        "$case: Alt, Right, Down, Enter"; then
        local prefixes=$found_window
        settle "$prefixes"
        keys Escape
        wait_gone "$prefixes" || fail "$case: the prefixes window did not close"
        types 8 "the prefixes window closed"
    fi
    close_program
}

for one in ${KVARILAN_MENU_KEYS_CASES:-light dark}; do
    run_case "$one"
done
finish
