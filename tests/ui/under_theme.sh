#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR/..
# Runs a window test under one of the Qt platform themes a Debian desktop brings, on a private
# Xvfb (Qt's GTK theme needs a display; offscreen it does not start):
#   tests/ui/under_theme.sh gtk3|kde|qt6ct TEST [ARGUMENT...]
# The theme is set up as a user may have it, and as unlike the windows' design as it goes: a
# serif general font at 13 points, and a style of its own where it chooses one (Breeze, KDE's
# default; Windows under qt6ct). The test is told the face (KVARILAN_THEME_FACE), and checks that
# Qt took it from the theme, which proves the theme plugin loaded and read its settings.
set -euo pipefail
theme=$1
shift
lib=$(cd "$(dirname "$0")/../lib" && pwd)
source "$lib/screen.sh"
work=$(mktemp -d)
on_exit 'rm -rf "$work"'

face="DejaVu Serif"
qfont="$face,13,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
config=$work/config
case $theme in
    gtk3)
        mkdir -p "$config/gtk-3.0"
        printf '[Settings]\ngtk-font-name=%s 13\n' "$face" >"$config/gtk-3.0/settings.ini"
        ;;
    kde)
        mkdir -p "$config"
        printf '[General]\nfont=%s\nmenuFont=%s\ntoolBarFont=%s\nsmallestReadableFont=%s\n' \
            "$qfont" "$qfont" "$qfont" "$qfont" >"$config/kdeglobals"
        printf '[KDE]\nwidgetStyle=Breeze\n' >>"$config/kdeglobals"
        ;;
    qt6ct)
        mkdir -p "$config/qt6ct"
        printf '[Appearance]\nstyle=Windows\n[Fonts]\ngeneral="%s"\n' "$qfont" \
            >"$config/qt6ct/qt6ct.conf"
        ;;
    *) echo "usage: $0 gtk3|kde|qt6ct TEST [ARGUMENT...]" >&2; exit 2 ;;
esac
mkdir -m 700 "$work/runtime"
# Under the sanitizers, the theme plugins' own leaks are not the program's.
LSAN_OPTIONS="suppressions=$lib/qt-plugins.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
start_screen "$work" 1024x768
QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=$theme KVARILAN_THEME_FACE=$face \
    XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$work/runtime "$@"
