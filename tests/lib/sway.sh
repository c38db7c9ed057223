# shellcheck shell=bash
# shellcheck source-path=SCRIPTDIR
# A private Wayland desktop: sway on its headless backend, drawn in memory (pixman) with no input
# devices but the virtual keyboard wtype makes, and the waits for what a script needs on it. As on
# the X screen (screen.sh), every wait is for something seen, bounded by KVARILAN_WINDOW_WAIT.
# stays_put, shared with the X screen.
source "$(dirname "${BASH_SOURCE[0]}")/screen.sh"
window_wait=${KVARILAN_WINDOW_WAIT:-300}
sway_pid=
# start_sway DIR SCALE [WIDTHxHEIGHT]: starts sway with one output of SIZE (2400x1600 unless
# given: the windows whole at 200 %) at SCALE, its socket, IPC socket, config and log in DIR/sway, and exports
# WAYLAND_DISPLAY and SWAYSOCK as absolute paths, so that clients keep XDG_RUNTIME_DIR of their
# own. Sway before 1.8 refuses to start as root: as root it runs as nobody, DIR opened to it.
# It is stopped at exit (exit.sh), before what was registered earlier.
start_sway() {
    local dir=$1/sway scale=$2 size=${3:-2400x1600} as=()
    mkdir -m 700 "$dir"
    if (($(id -u) == 0)); then
        chmod o+x "$1"
        chown nobody: "$dir"
        as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
    fi
    # No X server beside it; windows that cannot be resized float, with sway's title bar.
    printf 'xwayland disable\noutput HEADLESS-1 resolution %s scale %s\n' "$size" "$scale" \
        >"$dir/config"
    # Sway listens on SWAYSOCK when it is set.
    export SWAYSOCK=$dir/ipc.sock
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$dir" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman "${as[@]}" sway -c "$dir/config" \
        >"$dir/log" 2>&1 &
    sway_pid=$!
    on_exit stop_sway
    # It answers there once its outputs are up.
    local deadline=$((SECONDS + window_wait)) socket=
    while ((SECONDS < deadline)); do
        socket=$(find "$dir" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
        [[ -n $socket ]] && swaymsg -t get_outputs >/dev/null 2>&1 && break
        kill -0 "$sway_pid" 2>/dev/null || break
        socket=
        sleep 0.1
    done
    if [[ -z $socket ]]; then
        echo "sway did not start: $(tail -n 20 "$dir/log")" >&2
        exit 1
    fi
    export WAYLAND_DISPLAY=$socket
}
stop_sway() {
    [[ -n $sway_pid ]] || return 0
    kill "$sway_pid" 2>/dev/null || true
    wait "$sway_pid" 2>/dev/null || true
    sway_pid=
}

# sway_windows PID: the program PID's windows as sway holds them, one a line: "X Y WIDTH HEIGHT
# BORDER TITLE_BAR_HEIGHT TITLE", the place and size of each window's own surface, in the
# output's logical pixels, with sway's border style and the height of the title bar it draws.
sway_windows() {
    swaymsg -t get_tree 2>/dev/null | /usr/bin/python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
for node in walk(json.load(sys.stdin)):
    if node.get("pid") == pid and node.get("visible"):
        r, d = node["rect"], node["deco_rect"]
        w = node["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], node.get("border"),
              d["height"], node.get("name"))' "$1"
}

# wait_for_sway_window TITLE PID LOG [WHAT]: waits until the program PID shows a window TITLE and
# sets $found_window to its sway_windows line. Fails at once when the program has ended.
wait_for_sway_window() {
    local title=$1 pid=$2 log=$3 what=${4:-} deadline=$((SECONDS + window_wait))
    found_window=
    while ((SECONDS < deadline)); do
        found_window=$(sway_windows "$pid" | awk -v t="$title" '
            { n = $0; for (i = 1; i <= 6; i++) sub(/^[^ ]+ /, "", n); if (n == t) { print; exit } }')
        [[ -z $found_window ]] || return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    local state="still running after $window_wait s"
    kill -0 "$pid" 2>/dev/null || state="ended"
    fail "${what:+$what: }no window «$title» (the program $state); sway shows: $(sway_windows "$pid")
the program's output: $(head -c 3000 "$log")"
    return 1
}

# wait_sway_gone TITLE PID: waits until the program PID no longer shows a window TITLE.
wait_sway_gone() {
    local deadline=$((SECONDS + window_wait))
    while ((SECONDS < deadline)); do
        sway_windows "$2" | grep -qF " $1" || return 0
        sleep 0.1
    done
    return 1
}

# sway_settle PICTURE [GEOMETRY]: waits until the output (or GEOMETRY, "X,Y WxH" as grim takes
# it) is painted and stays put, as settle does on the X screen (a blinking caret allowed);
# leaves the last picture in PICTURE.
sway_settle() {
    local picture=$1 geometry=${2:-} seen=() now deadline=$((SECONDS + window_wait))
    while ((SECONDS < deadline)); do
        if grim ${geometry:+-g "$geometry"} -t ppm "$picture.ppm" 2>/dev/null; then
            now=$(md5sum <"$picture.ppm")
            if ! one_colour_ppm "$picture.ppm"; then
                seen+=("$now")
                ((${#seen[@]} <= 6)) || seen=("${seen[@]:1}")
                if stays_put "${seen[@]}"; then
                    grim ${geometry:+-g "$geometry"} "$picture" && rm -f "$picture.ppm"
                    return 0
                fi
            else
                seen=()
            fi
        fi
        sleep 0.25
    done
    rm -f "$picture.ppm"
    echo "the screen never settled" >&2
    return 1
}
# one_colour_ppm PPM: whether every pixel of grim's binary PPM picture is alike: each the same
# as the one after it, past the header's three lines.
one_colour_ppm() {
    local offset size
    offset=$(head -n 3 "$1" | wc -c)
    size=$(($(stat -c %s "$1") - offset))
    ((size > 3)) || return 0
    cmp -s -n $((size - 3)) -i "$offset:$((offset + 3))" "$1" "$1"
}
