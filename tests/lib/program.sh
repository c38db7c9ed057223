# shellcheck shell=bash
# shellcheck source-path=SCRIPTDIR
# One program a script starts in the background and ends, whatever runs it (Wine, valgrind, env):
# its process is $program_pid while it runs, killed at exit if it still does.
source "$(dirname "${BASH_SOURCE[0]}")/exit.sh"
program_pid=
# start_program LOG COMMAND...: starts COMMAND, its output in LOG.
start_program() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 &
    program_pid=$!
    # First at exit: the program ends before what it runs on (a screen, a Wine server).
    on_exit 'stop_program KILL'
}
# stop_program [SIGNAL]: ends the program with SIGNAL (TERM unless given) and waits for it.
stop_program() {
    [[ -n $program_pid ]] || return 0
    kill "-${1:-TERM}" "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}
on_exit 'stop_program KILL'
