# shellcheck shell=bash
# One EXIT trap for a script and the parts of this library it sources. Each registers what must
# be undone (a folder removed; a program, a screen, a Wine server stopped), and at exit the one
# registered last runs first, as what started last ends first.
#   on_exit COMMAND: evaluates COMMAND at exit, before those registered earlier; registering it
#   again moves it first.
[[ -z ${exit_hooks+set} ]] || return 0
exit_hooks=()
on_exit() {
    local hook kept=("$1")
    for hook in "${exit_hooks[@]}"; do
        [[ $hook == "$1" ]] || kept+=("$hook")
    done
    exit_hooks=("${kept[@]}")
}
run_exit_hooks() {
    local hook
    for hook in "${exit_hooks[@]}"; do
        eval "$hook" || true
    done
}
trap run_exit_hooks EXIT
