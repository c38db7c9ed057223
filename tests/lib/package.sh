# shellcheck shell=bash
# shellcheck source-path=SCRIPTDIR
# The packaging checks' steps: a desktop entry read, the build installed, the Debian package
# made, each in the script's temporary folder (scratch.sh).
source "$(dirname "${BASH_SOURCE[0]}")/scratch.sh"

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

# Makes the Debian package from the build at BUILD, at the time EPOCH and under UMASK, and sets
# deb to it: outside the build folder, so that nothing of a real package run is touched.
#   make_deb BUILD VERSION [EPOCH [UMASK]]
deb=
make_deb() {
    local epoch=${3:-1700000000} mask=${4:-022} debs
    (umask "$mask" && SOURCE_DATE_EPOCH=$epoch "${KVARILAN_CPACK:-cpack}" \
        --config "$1/CPackConfig.cmake" -G DEB -B "$tmp/cpack") >"$tmp/cpack.log" 2>&1 ||
        { cat "$tmp/cpack.log" >&2; echo "cpack failed" >&2; exit 1; }
    debs=("$tmp"/cpack/kvarilan_"$2"_*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] ||
        { ls "$tmp/cpack" >&2; echo "expected one kvarilan_${2}_*.deb" >&2; exit 1; }
    # shellcheck disable=SC2034  # read by the scripts that source this
    deb=${debs[0]}
}
