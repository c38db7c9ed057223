#!/usr/bin/env bash
# What a screen reader learns of the main window on Qt's Wayland platform, on sway, is what it
# learns on X11: the same objects in the same order, each with its role, name and actions (each
# value field named by its unit, the ten tabs, the menus and their items), read through AT-SPI.
#   screen_reader.sh PROGRAM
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
program=$1
atspi=("$here/atspi.py")

russian_locale "$tmp" screen_reader
"${atspi[@]}" enable
run_env=(XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" LC_ALL=ru_RU.UTF-8
         "${locale_env[@]}")

# view PLATFORM: the main window's view on PLATFORM, in $tmp/PLATFORM.txt.
view() {
    local log=$tmp/$1.log
    start_program "$log" env "${run_env[@]}" QT_QPA_PLATFORM="$1" "$program"
    if ! "${atspi[@]}" wait-frame "$program_pid" "Кварилан"; then
        fail "$1: no window on AT-SPI; the program wrote: $(head -c 3000 "$log")"
        return 1
    fi
    "${atspi[@]}" view "$program_pid" >"$tmp/$1.txt"
    stop_program TERM
}

start_screen "$tmp"
view xcb
stop_screen
start_sway "$tmp" 1
view wayland

if [[ -s $tmp/xcb.txt ]] && ! diff -u "$tmp/xcb.txt" "$tmp/wayland.txt" >"$tmp/diff"; then
    fail "the screen reader's view differs on Wayland from X11's: $(cat "$tmp/diff")"
fi
# And it is the view meant: each field named by its unit, every tab, every menu item.
for line in "text «Метр» [SetFocus]" "text «Ангстрем» [SetFocus]" "page-tab «Длинна» [Press]" \
            "page-tab «Давление» [Press]" "menu-item «Дополнительно» [ShowMenu]" \
            "menu-item «Десятичные приставки» [Press]" "menu-item «О программе» [Press]" \
            "push-button «Десятичные приставки» [Press]"; do
    grep -qF "$line" "$tmp/wayland.txt" || fail "on Wayland the screen reader finds no $line"
done
finish "the screen reader's view on Wayland is X11's: $(wc -l <"$tmp/wayland.txt") objects"
