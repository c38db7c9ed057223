#!/usr/bin/env bash
# Where the compositor draws no title bar, Qt draws one: weston offers no server-side decorations
# (no xdg-decoration), so Qt's Wayland plugin frames the window itself, with the title and the
# buttons, in the bradient decoration. On weston's headless backend at one scale, read off weston's
# own screenshot: the window drawn is taller than the window Qt has (AT-SPI) by a title bar, and
# that bar is not blank.
#   decorations.sh PROGRAM SCALE PICTURES   (SCALE: 1 or 2, weston's scales are whole)
# Leaves the picture in PICTURES/weston-SCALE.png.
set -euo pipefail
here=$(dirname "$0")
lib=$(cd "$here/../lib" && pwd)
# shellcheck source-path=SCRIPTDIR/..
source "$lib/session.sh" "$0" "$@"
# shellcheck source-path=SCRIPTDIR/..
source "$lib/scratch.sh"
# shellcheck source-path=SCRIPTDIR/..
source "$lib/checks.sh"
program=$1 scale=$2 pictures=$3
atspi=("$here/atspi.py")
window_wait=${KVARILAN_WINDOW_WAIT:-300}
weston_pid=
on_exit '[[ -z $weston_pid ]] || kill "$weston_pid" 2>/dev/null'
mkdir -p "$pictures"
what="weston at $scale"

# One colour behind the windows and no panel: what is not the background is the window.
background=204060
printf '[core]\nidle-time=0\n[shell]\nbackground-color=0xff%s\npanel-position=none\n' \
    "$background" >"$tmp/weston.ini"
mkdir -m 700 "$tmp/weston" "$tmp/shots"
# Its screenshots need its debug interface; the headless backend draws nothing without pixman.
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$tmp/weston" weston --config="$tmp/weston.ini" \
    --backend=headless-backend.so --use-pixman --width=800 \
    --height=700 --scale="$scale" --socket=wayland-test --debug \
    >"$tmp/weston.log" 2>&1 &
weston_pid=$!
export WAYLAND_DISPLAY=$tmp/weston/wayland-test

# screenshot: weston's picture of its output, in $tmp/shot.png; fails while weston cannot take
# it. weston-screenshooter names it by the time, in the folder it runs in.
screenshot() {
    rm -f "$tmp/shots"/*
    (cd "$tmp/shots" && XDG_RUNTIME_DIR="$tmp/weston" weston-screenshooter >/dev/null 2>&1) &&
        mv "$tmp/shots"/*.png "$tmp/shot.png" 2>/dev/null
}
deadline=$((SECONDS + window_wait))
until [[ -S $WAYLAND_DISPLAY ]] && screenshot; do
    if ((SECONDS >= deadline)) || ! kill -0 "$weston_pid" 2>/dev/null; then
        echo "weston did not start: $(tail -n 20 "$tmp/weston.log")" >&2
        exit 1
    fi
    sleep 0.1
done

"${atspi[@]}" enable
log=$tmp/program.log
start_program "$log" env XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" \
    QT_QPA_PLATFORM=wayland "$program"
"${atspi[@]}" wait-frame "$program_pid" "Кварилан" ||
    { fail "$what: no window; the program wrote: $(head -c 3000 "$log")"; finish; }
read -r width height < <("${atspi[@]}" size "$program_pid" "Кварилан")

# The window drawn, once it stays put: the box of what is not background, "WxH+X+Y" in the
# output's pixels, the same in three pictures running.
box= seen=()
while ((SECONDS < deadline)); do
    if screenshot; then
        box=$(convert "$tmp/shot.png" -bordercolor "#$background" -border 1 -trim \
                  -format '%wx%h%O' info: 2>/dev/null) || box=
        [[ $box == *x* ]] && seen+=("$(md5sum <"$tmp/shot.png") $box")
        ((${#seen[@]} <= 3)) || seen=("${seen[@]:1}")
        ((${#seen[@]} == 3)) && [[ ${seen[0]} == "${seen[1]}" && ${seen[1]} == "${seen[2]}" ]] &&
            break
    fi
    sleep 0.25
done
cp "$tmp/shot.png" "$pictures/weston-$scale.png"
if [[ ! $box =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]]; then
    fail "$what: the window never settled on the screen (last: $box)"
    finish
fi
drawn_width=$((BASH_REMATCH[1] / scale)) drawn_height=$((BASH_REMATCH[2] / scale))
left=$((BASH_REMATCH[3] - 1)) top=$((BASH_REMATCH[4] - 1))
bar=$((drawn_height - height))
# Qt's title bar is some 20 to 40 pixels high, its side and bottom edges a few pixels wide.
((bar >= 20 && bar <= 45)) ||
    fail "$what: the window drawn is ${drawn_width}x$drawn_height, Qt's ${width}x$height: a" \
         "title bar ${bar} px high"
((drawn_width >= width && drawn_width - width <= 12)) ||
    fail "$what: the window drawn is $drawn_width px wide, Qt's $width px: edges of Qt's own?"
# The bar shows the title and the buttons: many colours, not a blank strip.
colours=$(convert "$tmp/shot.png" -crop "$((drawn_width * scale))x$((20 * scale))+$left+$top" \
              +repage -format '%k' info:)
((colours > 8)) || fail "$what: the title bar is blank ($colours colours)"

stop_program TERM
if grep -q . "$log"; then
    fail "$what: the program wrote: $(head -c 3000 "$log")"
fi
finish "$what: Qt's own title bar, ${bar} px high, over the ${width}x$height window"
