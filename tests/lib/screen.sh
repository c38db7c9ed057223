# shellcheck shell=bash
# shellcheck source-path=SCRIPTDIR
# A private X screen, and the waits for what a script needs on it. Every wait is for something
# seen (a server up, a window mapped and painted, a window gone), with a limit only against a
# hang: KVARILAN_WINDOW_WAIT seconds (300 by default), far above what even a machine busy with
# builds takes.
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/exit.sh"
window_wait=${KVARILAN_WINDOW_WAIT:-300}
xvfb_pid=
# start_screen DIR [WIDTHxHEIGHT [XVFB_OPTION...]]: starts Xvfb, 1024x768 unless given, and sets
# DISPLAY to it; DIR holds its log; it stops at exit. Xvfb takes a display number no other server
# holds (two scripts may run at once, beside other users' servers) and writes it once it accepts
# connections.
start_screen() {
    local dir=$1 size=${2:-1024x768} number=
    shift $(($# < 2 ? $# : 2))
    local fifo=$dir/xvfb-display
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$fifo" >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    on_exit stop_screen
    read -r -t "$window_wait" number <"$fifo" || true
    rm -f "$fifo"
    if [[ ! $number =~ ^[0-9]+$ ]]; then
        echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
        exit 1
    fi
    export DISPLAY=:$number
}
stop_screen() {
    [[ -n $xvfb_pid ]] || return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
}

# What the screen shows, for a failure: each mapped window's id, place and title.
screen_listing() {
    local id
    echo "windows on $DISPLAY:"
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        echo "  $id $(xdotool getwindowgeometry "$id" 2>/dev/null | tr -s '\n ' ' ')«$(
            xdotool getwindowname "$id" 2>/dev/null)»"
    done
}
# The mapped windows' ids, one a line, sorted.
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }

# wait_for_window TITLE PID LOG [WHAT]: waits until the program PID maps a window TITLE and sets
# $found_window to its id. Fails at once when the program has ended, saying (after WHAT, the
# case) what the screen shows and what the program wrote to LOG.
found_window=
wait_for_window() {
    local title=$1 pid=$2 log=$3 what=${4:-} deadline=$((SECONDS + window_wait))
    found_window=
    while ((SECONDS < deadline)); do
        found_window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
        [[ -z $found_window ]] || return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    local state="still running after $window_wait s"
    kill -0 "$pid" 2>/dev/null || state="ended"
    fail "${what:+$what: }no window «$title» (the program $state); $(screen_listing)
the program's output: $(head -c 3000 "$log")"
    return 1
}

# new_window BEFORE: waits until a window not among BEFORE (visible_windows' lines) is mapped;
# prints its id.
new_window() {
    local id deadline=$((SECONDS + window_wait))
    while ((SECONDS < deadline)); do
        id=$(visible_windows | comm -13 <(echo "$1") - | head -n 1)
        [[ -z $id ]] || { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# wait_gone ID: waits until window ID is no longer mapped.
wait_gone() {
    local deadline=$((SECONDS + window_wait))
    while ((SECONDS < deadline)); do
        visible_windows | grep -qx "$1" || return 0
        sleep 0.2
    done
    return 1
}

# settle ID: waits until the picture of window ID is painted and stays put: not one colour
# throughout, and the same in three pictures a quarter of a second apart, or, where a caret
# blinks (under Wine it does, whatever CursorBlinkRate says), only ever one of the same two
# pictures, each seen twice, in the last six.
settle() {
    local now seen=() picture deadline=$((SECONDS + window_wait))
    picture=$(mktemp)
    while ((SECONDS < deadline)); do
        now=$(xwd -silent -id "$1" 2>/dev/null | tee "$picture" | md5sum)
        if one_colour "$picture"; then
            seen=()
        else
            seen+=("$now")
            ((${#seen[@]} <= 6)) || seen=("${seen[@]:1}")
            stays_put "${seen[@]}" && { rm -f "$picture"; return 0; }
        fi
        sleep 0.25
    done
    rm -f "$picture"
    echo "window $1 never settled" >&2
    return 1
}
# stays_put PICTURE...: the pictures' digests, oldest first: whether the last three are the same,
# or six show only two pictures, each at least twice, and the first of them again after the other.
stays_put() {
    local n=$# last=("${@: -3}")
    ((n >= 3)) && [[ ${last[0]} == "${last[1]}" && ${last[1]} == "${last[2]}" ]] && return 0
    ((n >= 6)) || return 1
    printf '%s\n' "$@" | sort | uniq -c | awk '$1 < 2 { few = 1 } END { exit NR != 2 || few }' ||
        return 1
    # A return: the first picture, then the other, then the first again.
    local first=$1 other=0 back=0 d
    for d in "$@"; do
        if [[ $d != "$first" ]]; then other=1; elif ((other)); then back=1; fi
    done
    ((back))
}
# one_colour XWD: whether the pixels of xwd's picture are all alike (a window mapped, not painted
# yet): each pixel the same as the one after it. The header and the colour map come first.
one_colour() {
    local header colours size
    header=$(od -An -tu4 --endian=big -N4 "$1" | tr -d ' ')
    colours=$(od -An -tu4 --endian=big -j 76 -N4 "$1" | tr -d ' ')
    [[ -n $header && -n $colours ]] || return 0
    local offset=$((header + colours * 12))
    size=$(($(stat -c %s "$1") - offset))
    ((size > 4)) || return 0
    cmp -s -n $((size - 4)) -i "$offset:$((offset + 4))" "$1" "$1"
}
