#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# A Debian package on the release it runs on, as root on a system of that release's (the Debian
# 13 stage, scripts/debian13.sh): apt-get installs it, resolving its dependencies there; the
# installed program finds all its libraries, and on a virtual screen shows its main window and
# keeps running. Removes the package again.
#   deb_installs.sh [--names PACKAGE]... DEB
# --names: the package's Depends must name PACKAGE (a library of this release's, as
# dpkg-shlibdeps found it here).
set -euo pipefail
names=()
while [[ ${1:-} == --names ]]; do
    names+=("$2")
    shift 2
done
[[ $# -eq 1 && -f $1 ]] || { echo "usage: $0 [--names PACKAGE]... DEB" >&2; exit 2; }
# package.sh first: it has a deb of its own (make_deb's).
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/checks.sh"
source "$lib/package.sh"
deb=$(realpath "$1")
installed=0
on_exit '((installed == 0)) || apt-get purge -y -qq kvarilan >/dev/null 2>&1'

depends=$(dpkg-deb -f "$deb" Depends)
echo "deb_installs: $(basename "$deb") on Debian $(cat /etc/debian_version): Depends: $depends"
for name in "${names[@]}"; do
    tr ',|' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | grep -qx "$name" ||
        fail "Depends does not name $name"
done

if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$tmp/apt.log" 2>&1; then
    cat "$tmp/apt.log" >&2
    fail "apt-get could not install the package"
    finish
fi
installed=1  # read at exit
[[ $(dpkg-query -W -f='${db:Status-Status}' kvarilan) == installed ]] ||
    fail "dpkg does not list kvarilan as installed"
program=/usr/bin/kvarilan
if ldd "$program" | grep -q 'not found'; then
    ldd "$program" | grep 'not found' >&2
    fail "the installed program lacks libraries"
fi

# On Xvfb, in a network namespace of its own so that its display cannot meet another's; waits
# for the main window to be mapped, then checks the program still runs.
cat >"$tmp/shown.sh" <<'EOF'
set -u
"$1" >"$2" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --classname kvarilan 2>/dev/null |
    head -n 1)
[[ -n $window ]] || { echo "no window within 30 s"; exit 1; }
xdotool getwindowname "$window"
xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p'
kill -0 "$pid" || { echo "the program ended"; exit 1; }
kill -TERM "$pid"
wait "$pid"
status=$?
[[ $status == 143 || $status == 0 ]] || { echo "after SIGTERM it ended with $status"; exit 1; }
EOF
mkdir -m 700 "$tmp/runtime"
if ! env -i PATH=/usr/bin:/bin HOME="$tmp" XDG_RUNTIME_DIR="$tmp/runtime" LANG=C.UTF-8 \
        unshare -n xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash "$tmp/shown.sh" "$program" "$tmp/program.log" >"$tmp/shown.log" 2>&1; then
    cat "$tmp/shown.log" "$tmp/program.log" >&2
    fail "the installed program showed no window"
    finish
fi
read -r title <"$tmp/shown.log"
geometry=$(sed -n 2p "$tmp/shown.log")
echo "deb_installs: window «$title», $geometry"
[[ $title == Кварилан ]] || fail "the window is «$title», not «Кварилан»"
width=${geometry%x*}
height=${geometry#*x}
((width >= 200 && height >= 200)) || fail "the window is only $geometry"
if grep -qi 'warning\|critical\|cannot\|could not' "$tmp/program.log"; then
    cat "$tmp/program.log" >&2
    fail "the program complained while starting"
fi

finish
