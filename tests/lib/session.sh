# shellcheck shell=bash
# A session bus of the script's own, and XDG_RUNTIME_DIR with it: the bus and the accessibility
# bus it starts keep their sockets there (or in the home folder, shared with every other run).
# Sourced first thing, it starts the script again on that bus:
#   source tests/lib/session.sh "$0" "$@"
if [[ -z ${KVARILAN_SESSION:-} ]]; then
    runtime=$(mktemp -d)
    status=0
    KVARILAN_SESSION=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$@" || status=$?
    rm -rf "$runtime"
    exit "$status"
fi
