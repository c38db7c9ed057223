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
# own_prefix WINE_RUN NAME: a Wine prefix of the test's own, NAME beside WINE_RUN's, so that the
# settings it changes stay away from the other tests. The program the test started
# (stop_program), the prefix's server and the screen end with the test.
own_prefix() {
    export KVARILAN_WINE_PREFIX
    KVARILAN_WINE_PREFIX=$(cd "$(dirname "$1")" && pwd)/$2
    trap 'stop_program; WINEPREFIX=$KVARILAN_WINE_PREFIX "$wineserver" -k 2>/dev/null || true
          stop_screen; cleanup' EXIT
}
