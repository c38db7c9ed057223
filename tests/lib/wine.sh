# shellcheck shell=bash
# shellcheck source-path=SCRIPTDIR
# Wine for a Windows build, as that build's windows.env tells it (cmake/Windows.cmake writes it):
#   source tests/lib/wine.sh BUILD/windows.env
# It sets KVARILAN_WINE (wine64), KVARILAN_WINESERVER, KVARILAN_WINE_RUN (which runs a program of
# the build in a prefix that finds its DLLs, made on first use), KVARILAN_BUILD_WINEPREFIX (the
# build's own prefix), KVARILAN_WINEPATH and KVARILAN_TEST_FONTS.
if [[ ! -f ${1:-} ]]; then
    echo "no windows.env of a Windows build: '${1:-}'" >&2
    exit 1
fi
# shellcheck disable=SC1090  # the build's
source "$1"
source "$(dirname "${BASH_SOURCE[0]}")/exit.sh"

# own_prefix NAME: a Wine prefix of the script's own, NAME beside the build's, made as wine-run
# makes the build's, so that the settings it changes stay away from the other tests: exported as
# KVARILAN_WINE_PREFIX, which wine-run takes. Its server is stopped at exit.
own_prefix() {
    export KVARILAN_WINE_PREFIX=${KVARILAN_BUILD_WINEPREFIX%/*}/$1
    # shellcheck disable=SC2016  # expanded at exit
    on_exit 'stop_server "$KVARILAN_WINE_PREFIX"'
}

# stop_server PREFIX: ends the Wine server of PREFIX and waits until it and every program of the
# prefix are gone. What starts next then starts a server of its own instead of reaching the one
# going away, which would end it with itself. `wineserver -k` alone stops waiting after ten
# seconds, on a busy machine before the server has ended its programs and written the registry,
# and kills it: the settings just made are lost and the programs of a server killed go on until
# they notice. So SIGINT only (-k2: the server ends its programs, writes the registry and exits),
# then -w, which waits for that.
stop_server() {
    local prefix=$1 pid deadline=$((SECONDS + ${KVARILAN_WINDOW_WAIT:-300}))
    WINEPREFIX=$prefix "$KVARILAN_WINESERVER" -k2 2>/dev/null || true
    WINEPREFIX=$prefix "$KVARILAN_WINESERVER" -w 2>/dev/null || true
    while pid=$(prefix_processes "$prefix") && [[ -n $pid ]]; do
        if ((SECONDS >= deadline)); then
            # shellcheck disable=SC2086  # one process a word
            kill -KILL $pid 2>/dev/null || true
            break
        fi
        sleep 0.1
    done
}
# prefix_processes PREFIX: the Wine processes (wineserver, wine64, the preloader) running in it.
prefix_processes() {
    local exe
    for exe in $(find /proc -mindepth 2 -maxdepth 2 -name exe -lname '*/wine*' 2>/dev/null); do
        exe=${exe%/exe}
        grep -qxzF "WINEPREFIX=$1" "$exe/environ" 2>/dev/null && echo "${exe#/proc/}"
    done
    return 0
}
