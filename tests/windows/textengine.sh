#!/usr/bin/env bash
# Runs tst_textengine under Wine twice: as the program starts (the Windows platform, on a private
# X screen) and on the offscreen platform, as the window tests run.
#   textengine.sh WINE_RUN TST_TEXTENGINE.exe
set -uo pipefail
wine_run=$1 program=$2
source "$(dirname "$0")/../packaging/common.sh"
source "$(dirname "$0")/screen.sh"
trap 'stop_screen; cleanup' EXIT
start_screen
status=0
echo "--- the Windows platform, as the program starts"
"$wine_run" "$program" || status=1
echo "--- the offscreen platform, as the window tests run"
QT_QPA_PLATFORM=offscreen "$wine_run" "$program" || status=1
exit $status
