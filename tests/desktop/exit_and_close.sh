#!/usr/bin/env bash
# Exit, the close box of the title bar and the window manager's close key each end the program
# with status 0, also while the path boxes hold typed text.
source "$(dirname "$0")/desktop.sh"

start_desktop

for way in exit-button close-box close-key; do
    start_tarvelo
    W=$(wait_for_window Tarvelo)
    wait_for_focus "$W"
    xdotool key ctrl+a type "typed.mcr"
    xdotool key Tab Tab ctrl+a type "typed.mem"
    case $way in
        exit-button) click_control "$W" Command4 ;;
        close-box)
            # openbox's default layout ends the title bar with the close box, a square as high
            # as the bar whatever the theme: its middle is half the bar's height in from the
            # frame's upper right corner.
            read -r x y width _ < <(window_geometry "$W")
            read -r _ right top _ < <(xprop -id "$W" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
            xdotool mousemove $((x + width + right - top / 2)) $((y - top / 2)) click 1
            ;;
        close-key) xdotool windowactivate --sync "$W" key alt+F4 ;;
    esac
    wait_for_exit
    ((EXIT_STATUS == 0)) || fail "$way ended the program with status $EXIT_STATUS"
done
[[ ! -e "$SCRATCH/typed.mem" && ! -e "$SCRATCH/typed.mcr" ]] || fail "a file was created"
