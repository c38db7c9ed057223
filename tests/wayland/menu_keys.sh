#!/usr/bin/env bash
# The menu from the keyboard on Qt's Wayland platform, on sway at one scale, read through AT-SPI:
# Alt pressed and released alone puts the keyboard in the menu bar, «Файл» highlighted, no menu
# open and nothing typed; F10 opens «Файл».
#   menu_keys.sh PROGRAM SCALE   e.g. menu_keys.sh build/ci/app/kvarilan 1.25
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
program=$1 scale=$2
atspi=("$here/atspi.py")
what="at $scale"
keyboard=
stop_keyboard() {
    [[ -n $keyboard ]] || return 0
    kill "$keyboard" 2>/dev/null || true
    wait "$keyboard" 2>/dev/null || true
    keyboard=
}
on_exit stop_keyboard

russian_locale "$tmp" menu_keys
start_sway "$tmp" "$scale"
"${atspi[@]}" enable
log=$tmp/program.log
start_program "$log" env XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" \
    QT_QPA_PLATFORM=wayland LC_ALL=ru_RU.UTF-8 "${locale_env[@]}" "$program"
pid=$program_pid
wait_for_sway_window "Кварилан" "$pid" "$log" "$what"
"${atspi[@]}" wait-frame "$pid" "Кварилан"

# keys KEY...: presses the keys on a virtual keyboard of wtype's that stays until stop_keyboard:
# when it goes, sway takes the keyboard focus from the window, which closes its menu. Its first
# key waits until sway has taken the keyboard's keymap (see program.sh).
keys() {
    local args=()
    for key in "$@"; do args+=(-k "$key"); done
    wtype -s 200 "${args[@]}" -s 3600000 &
    keyboard=$!
}

keys Alt_L
"${atspi[@]}" wait-state "$pid" menu-item "Файл" focused ||
    fail "$what: Alt alone did not put the keyboard on «Файл»"
"${atspi[@]}" wait-state "$pid" menu-bar "" focused ||
    fail "$what: Alt alone did not put the keyboard in the menu bar"
KVARILAN_WINDOW_WAIT=0 "${atspi[@]}" wait-popup "$pid" "Файл" 2>/dev/null &&
    fail "$what: Alt alone opened «Файл»"
"${atspi[@]}" wait-text "$pid" "Метр" "" || fail "$what: Alt alone typed into the field"
stop_keyboard
# Back in the field, as the window lost the keyboard with it.
"${atspi[@]}" wait-state "$pid" menu-item "Файл" '!focused' ||
    fail "$what: «Файл» stays highlighted once the window lost the keyboard"

keys F10
"${atspi[@]}" wait-popup "$pid" "Файл" || fail "$what: F10 did not open «Файл»"
stop_keyboard

stop_program TERM
known='The cached device pixel ratio value was stale on window update'
if grep -vE "$known" "$log" | grep -q .; then
    fail "$what: the program wrote: $(grep -vE "$known" "$log" | head -c 3000)"
fi
finish "the menu from the keyboard on sway at ${scale}: Alt shows the bar, F10 opens «Файл»"
