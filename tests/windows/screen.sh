# shellcheck shell=bash
# Shared by the Windows tests that show windows: a private X screen for everything Wine starts
# there. Wine's desktop process binds to the display its server started with, so a test starts
# its prefix's server only after this.
xvfb_pid=
# start_screen [WIDTHxHEIGHT]: 1024x768 unless given.
start_screen() {
    local display=:$((RANDOM % 400 + 200))
    Xvfb "$display" -screen 0 "${1:-1024x768}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=$display
    for _ in $(seq 50); do
        xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.1
    done
}
stop_screen() {
    [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
}
