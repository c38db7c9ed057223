# shellcheck shell=bash
# Shared by the packaging checks: a temporary folder and a started program, both gone on exit,
# and failures that are all reported before the script fails.
tmp=$(mktemp -d)
program_pid=
cleanup() {
    [[ -z $program_pid ]] || kill -KILL "$program_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
finish() {
    if ((failures > 0)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# The value of KEY in the [Desktop Entry] group of FILE.
desktop_value() {
    local key=${2//[/\\[}
    key=${key//]/\\]}
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$key"'=//p}' "$1" | head -n 1
}

# Installs the build at BUILD into ROOT as the package would, under /usr.
install_into() {
    DESTDIR=$2 "${KVARILAN_CMAKE:-cmake}" --install "$1" --prefix /usr >"$tmp/install.log" 2>&1 ||
        { cat "$tmp/install.log" >&2; echo "cmake --install failed" >&2; exit 1; }
}
