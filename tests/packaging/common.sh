# shellcheck shell=bash
# shellcheck source-path=SCRIPTDIR/../lib
# Shared by the packaging checks: a temporary folder and a started program, both gone on exit
# (program_pid), and failures that are all reported before the script fails (tests/lib).
source "$(dirname "${BASH_SOURCE[0]}")/../lib/scratch.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/checks.sh"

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
