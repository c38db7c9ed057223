# shellcheck shell=bash
# shellcheck source-path=SCRIPTDIR
# A check script's temporary folder, $tmp, gone on exit with the program it started
# (start_program), killed. A script that traps EXIT itself calls cleanup there.
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
tmp=$(mktemp -d)
cleanup() {
    stop_program KILL
    rm -rf "$tmp"
}
trap cleanup EXIT
