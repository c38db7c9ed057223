#!/usr/bin/env bash
# What a user sees on Wayland, as pictures of the whole output, for looking at and for comparing
# two builds: on sway's headless backend, in the Russian locale, through qt6ct (its caret does not
# blink, so that two runs give the same pixels), the program started afresh for each scene: the
# Length tab after typing «12,5», after «12,5x» (red), each of the other nine tabs (Ctrl+Tab),
# the prefixes window and the About window (pressed in the menu through AT-SPI). Looks: light
# and dark (qt6ct's darker scheme) at 100 %, light at each further scale asked for.
#   tests/wayland/shots.sh PROGRAM OUTDIR [SCALE...]   (SCALE: 1.25 1.5 2 unless given)
# Writes OUTDIR/LOOK-SCENE.png, LOOK being light, dark or light-SCALE.
set -euo pipefail
here=$(dirname "$0")
lib=$(cd "$here/../lib" && pwd)
# shellcheck source-path=SCRIPTDIR/..
source "$lib/session.sh" "$0" "$@"
# shellcheck source-path=SCRIPTDIR/..
source "$lib/scratch.sh"
# shellcheck source-path=SCRIPTDIR/..
source "$lib/sway.sh"
# shellcheck source-path=SCRIPTDIR/..
source "$here/../../bench/startup/locale.sh"
(($# >= 2)) || { sed -n '2,9p' "$0"; exit 2; }
program=$(readlink -f "$1") out=$2
shift 2
scales=("$@")
((${#scales[@]})) || scales=(1.25 1.5 2)
atspi=("$here/atspi.py")
mkdir -p "$out"
russian_locale "$tmp" shots
"${atspi[@]}" enable
for look in light dark; do
    mkdir -p "$tmp/$look/qt6ct"
    printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=%s\nstyle=Fusion\n[Interface]\ncursor_flash_time=0\n' \
        "$([[ $look == dark ]] && echo true || echo false)" >"$tmp/$look/qt6ct/qt6ct.conf"
done

# scene LOOK NAME ACTION...: one picture; actions: t:TEXT (typed), k:KEY... (wtype's key
# names), m:ITEM (the menu item pressed).
scene() {
    local look=$1 name=$2 action press=
    shift 2
    start_program "$tmp/log" env XDG_CONFIG_HOME="$tmp/${look%%-*}" XDG_CACHE_HOME="$tmp/cache" \
        QT_QPA_PLATFORMTHEME=qt6ct QT_QPA_PLATFORM=wayland LC_ALL=ru_RU.UTF-8 \
        "${locale_env[@]}" "$program"
    wait_for_sway_window "Кварилан" "$program_pid" "$tmp/log" "$look-$name" || return 1
    "${atspi[@]}" wait-frame "$program_pid" "Кварилан"
    for action in "$@"; do
        case $action in
            # A new virtual keyboard's first keys are lost until sway has taken its keymap.
            t:*) wtype -s 200 "${action#t:}" ;;
            k:*)
                local keys=()
                for key in ${action#k:}; do
                    case $key in
                        ctrl+*) keys+=(-M ctrl -k "${key#ctrl+}" -m ctrl) ;;
                        *) keys+=(-k "$key") ;;
                    esac
                done
                wtype -s 200 "${keys[@]}"
                ;;
            m:*)
                "${atspi[@]}" press "$program_pid" menu-item "${action#m:}" 2>/dev/null &
                press=$!
                local title=${action#m:}
                [[ $title == "О программе" ]] || title="$title."
                wait_for_sway_window "$title" "$program_pid" "$tmp/log" "$look-$name" || return 1
                ;;
        esac
    done
    sway_settle "$out/$look-$name.png" || return 1
    stop_program TERM
    if [[ -n $press ]]; then
        wait "$press" 2>/dev/null || true
    fi
}

for look in light dark "${scales[@]/#/light-}"; do
    scale=1
    [[ $look == light-* ]] && scale=${look#light-}
    # 800x700 logical pixels at every scale: room for each window and its title bar.
    start_sway "$tmp" "$scale" "$(awk -v s="$scale" 'BEGIN { printf "%dx%d", 800 * s, 700 * s }')"
    scene "$look" length t:12,5
    scene "$look" red t:12,5x
    tabs=
    for i in 1 2 3 4 5 6 7 8 9; do
        tabs+=" ctrl+Tab"
        scene "$look" "tab$i" "k:$tabs"
    done
    scene "$look" prefixes "m:Десятичные приставки"
    scene "$look" about "m:О программе"
    stop_sway
    rm -rf "$tmp/sway"
done
echo "shots: $(find "$out" -name '*.png' | wc -l) pictures in $out"
