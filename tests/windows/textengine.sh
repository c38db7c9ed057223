#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/../lib
# Runs tst_textengine under Wine twice: as the program starts (the Windows platform, on a private
# X screen) and on the offscreen platform, as the window tests run.
#   textengine.sh WINDOWS_ENV TST_TEXTENGINE.exe
set -uo pipefail
program=$2
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/scratch.sh"
source "$lib/screen.sh"
source "$lib/wine.sh" "$1"
wine_run=$KVARILAN_WINE_RUN
start_screen "$tmp"
status=0
echo "--- the Windows platform, as the program starts"
"$wine_run" "$program" || status=1
echo "--- the offscreen platform, as the window tests run"
QT_QPA_PLATFORM=offscreen "$wine_run" "$program" || status=1
exit $status
