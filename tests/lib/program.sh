# shellcheck shell=bash
# One program a script starts in the background and ends, whatever runs it (Wine, valgrind, env):
# its process is $program_pid while it runs.
program_pid=
# start_program LOG COMMAND...: starts COMMAND, its output in LOG.
start_program() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 &
    program_pid=$!
}
# stop_program [SIGNAL]: ends the program with SIGNAL (TERM unless given) and waits for it.
stop_program() {
    [[ -n $program_pid ]] || return 0
    kill "-${1:-TERM}" "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}
