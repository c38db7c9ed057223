# shellcheck shell=bash
# shellcheck source-path=SCRIPTDIR
# A check script's temporary folder, $tmp, removed at exit, after the program it started
# (program.sh) is killed.
[[ -z ${tmp+set} ]] || return 0
source "$(dirname "${BASH_SOURCE[0]}")/exit.sh"
tmp=$(mktemp -d)
# shellcheck disable=SC2016  # expanded at exit
on_exit 'rm -rf "$tmp"'
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
