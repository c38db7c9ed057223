#!/usr/bin/env bash
# The frames' test (tst_frames) on Qt's Wayland platform, on sway at one scale: at a fractional
# one Qt 6.5 and later paint the windows at that scale itself (fractional-scale-v1), as a
# Wayland desktop at 125 or 150 % has them.
#   frames.sh TST_FRAMES SCALE   e.g. frames.sh build/ci/tests/ui/tst_frames 1.25
set -euo pipefail
here=$(dirname "$0")
lib=$(cd "$here/../lib" && pwd)
# shellcheck source-path=SCRIPTDIR/..
source "$lib/session.sh" "$0" "$@"
# shellcheck source-path=SCRIPTDIR/..
source "$lib/scratch.sh"
# shellcheck source-path=SCRIPTDIR/..
source "$lib/sway.sh"
test_program=$1 scale=$2
start_sway "$tmp" "$scale"
KVARILAN_FRAMES_SCALE=$scale XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" \
    QT_QPA_PLATFORM=wayland \
    "$test_program"
