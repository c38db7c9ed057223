#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# The real program on X11 through Xwayland, on a headless sway, while a pointer comes and goes:
# the seat gains a pointer (a wlr virtual pointer, as when the only mouse is plugged in) and
# loses it again while the program is held stopped, as when it is busy and reads the news only
# later; then a pointer comes and moves over its window. The program must live through it all
# and end of itself when sway closes its window. Qt's X11 plugin crashes there unless the
# program holds back what trips it (ui/platform/InputDevices.h). Run as root, sway runs as
# nobody (it refuses root), and its X server lets root in.
#   pointer_comes_and_goes.sh PROGRAM
set -uo pipefail
program=$(realpath "$1")
here=$(dirname "$0")
lib=$(cd "$here/../lib" && pwd)
source "$lib/scratch.sh"
source "$lib/screen.sh"
window_wait=${KVARILAN_WINDOW_WAIT:-300}
# Under the sanitizers, the leaks of Qt's X11 plugin and of what it loads are not the program's.
LSAN_OPTIONS="suppressions=$lib/qt-plugins.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
sway_pid=
pointer_pid=
stop_all() {
    [[ -z $pointer_pid ]] || kill "$pointer_pid" 2>/dev/null
    stop_program KILL
    [[ -z $sway_pid ]] || { kill "$sway_pid" 2>/dev/null; wait "$sway_pid" 2>/dev/null; }
}
on_exit stop_all

# until SECONDS_LIMIT COMMAND...: runs COMMAND until it succeeds, up to the limit.
until_true() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# sway's own folder: its runtime folder, its configuration, and what it tells once Xwayland is up.
chmod 755 "$tmp"
run=$tmp/sway
mkdir -m 700 "$run"
as_sway=()
allow_root=
if [[ $(id -u) -eq 0 ]]; then
    chown nobody:nogroup "$run"
    as_sway=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    allow_root='xhost +si:localuser:root >/dev/null && '
fi
cat >"$tmp/sway.conf" <<EOF
xwayland enable
output HEADLESS-1 resolution 1024x768 scale 1
exec sh -c '${allow_root}env > $run/env.new && mv $run/env.new $run/env'
EOF
env -i PATH="$PATH" HOME="$run" XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_sway[@]}" sway -c "$tmp/sway.conf" >"$tmp/sway.log" 2>&1 &
sway_pid=$!
if ! until_true "$window_wait" test -s "$run/env"; then
    fail "sway and Xwayland did not start: $(tail -n 20 "$tmp/sway.log")"
    finish
fi
for name in DISPLAY WAYLAND_DISPLAY SWAYSOCK; do
    value=$(sed -n "s/^$name=//p" "$run/env")
    export "$name=$value"
done
export XDG_RUNTIME_DIR=$run

# xwayland_pointers_enabled: whether Xwayland has pointers of the seat's, enabled.
xwayland_pointers_enabled() {
    local id
    for id in $(xinput list --id-only 2>/dev/null); do
        xinput list --name-only "$id" 2>/dev/null | grep -q '^xwayland-.*pointer' || continue
        xinput list-props "$id" 2>/dev/null | grep -qE 'Device Enabled \([0-9]+\):\s*1' &&
            return 0
    done
    return 1
}
xwayland_pointers_gone() { ! xwayland_pointers_enabled; }
# A child that ended stays a zombie until waited for.
program_ended() {
    local state
    state=$(ps -o stat= -p "$program_pid" 2>/dev/null)
    [[ -z $state || $state == Z* ]]
}

mkdir -m 700 "$tmp/runtime"
start_program "$tmp/program.log" env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb HOME="$tmp" \
    XDG_RUNTIME_DIR="$tmp/runtime" XDG_CACHE_HOME="$tmp/cache" XDG_CONFIG_HOME="$tmp/config" \
    "$program"
wait_for_window "Кварилан" "$program_pid" "$tmp/program.log" || finish
xwayland_pointers_gone || fail "the seat had a pointer before the test gave it one"

# A pointer comes and goes while the program reads nothing: it finds the news when it goes on.
kill -STOP "$program_pid"
if ! python3 "$here/virtual_pointer.py" </dev/null >"$tmp/pointer.log" 2>&1; then
    fail "no pointer came: $(cat "$tmp/pointer.log")"
fi
until_true "$window_wait" xwayland_pointers_gone || fail "the pointer did not go"
kill -CONT "$program_pid"

# ended WHEN: once the program has ended, says how (WHEN: at what point) and finishes.
ended() {
    local status=0
    wait "$program_pid" 2>/dev/null || status=$?
    program_pid=
    if ((status > 128)); then
        fail "$1: the program was killed by signal $((status - 128))" \
             "($(kill -l $((status - 128)))); its output: $(head -c 3000 "$tmp/program.log")"
    elif ((status != 0)); then
        fail "$1: the program ended with status $status: $(head -c 3000 "$tmp/program.log")"
    fi
    exec 5>&-
    finish "the program lived through a pointer that came and went"
}

# A pointer comes to stay, and moves over the window's middle.
mkfifo "$tmp/pointer"
python3 "$here/virtual_pointer.py" <"$tmp/pointer" >"$tmp/pointer.log" 2>&1 &
pointer_pid=$!
exec 5>"$tmp/pointer"
until_true "$window_wait" grep -q '^moved$' "$tmp/pointer.log" ||
    fail "no pointer came: $(cat "$tmp/pointer.log")"
until_true "$window_wait" xwayland_pointers_enabled || fail "Xwayland has no pointer"
program_ended && ended "once the pointer had come and gone"
geometry=$(xdotool getwindowgeometry --shell "$found_window" 2>/dev/null)
program_ended && ended "once the pointer had come and gone"
eval "$geometry"
echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))" >&5
until_true "$window_wait" grep -q '^done$' "$tmp/pointer.log" ||
    fail "the pointer did not move: $(cat "$tmp/pointer.log")"

# sway closes the window as its close button would; the program has read everything before.
swaymsg "[pid=$program_pid] kill" >/dev/null 2>&1 || true
until_true "$window_wait" program_ended ||
    fail "the program did not end when its window was closed"
ended "when its window was closed"
