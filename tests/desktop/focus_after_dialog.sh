#!/usr/bin/env bash
# When a "?" dialog closes, by Escape or by Enter, the main window has the keyboard again, with
# the focus on the "?" that opened it: Space or Enter opens the same dialog once more. Under
# openbox and with no window manager at all.
source "$(dirname "$0")/desktop.sh"

dialog_is_open() { xdotool search --onlyvisible --name '^Find File\.\.\.$' >/dev/null; }
dialog_is_closed() { ! dialog_is_open; }

# Waits for the dialog to open and to take the keyboard.
wait_for_dialog() {
    local dialog
    dialog=$(wait_for_window 'Find File...')
    wait_for_focus "$dialog"
}
# Waits for the dialog to close and for the main window $1 to take the keyboard back.
wait_for_return_to() {
    wait_until 5 dialog_is_closed || fail "$2: the dialog did not close"
    wait_for_focus "$1"
}

for desktop in openbox bare; do
    start_desktop "$desktop"
    start_tarvelo
    W=$(wait_for_window Tarvelo)
    wait_for_focus "$W"

    # The upper "?" by mouse, closed by Escape; then Space on the focused "?" opens it again,
    # and a name confirmed with Enter comes back with the VGS card's extension.
    click_control "$W" Command1
    wait_for_dialog
    xdotool key Escape
    wait_for_return_to "$W" "$desktop, Escape"
    xdotool key space
    wait_for_dialog
    xdotool key ctrl+a type --delay 5 first
    xdotool key Return
    wait_for_return_to "$W" "$desktop, Enter in the dialog"

    # From there Tab Tab reaches the lower "?"; Enter and keypad Enter press it.
    xdotool key Tab Tab Return
    wait_for_dialog
    xdotool key ctrl+a type --delay 5 second
    xdotool key Return
    wait_for_return_to "$W" "$desktop, the lower dialog"
    xdotool key KP_Enter
    wait_for_dialog
    xdotool key Escape
    wait_for_return_to "$W" "$desktop, the lower dialog again"

    [[ $(box_text "$W" Text2) == "$SCRATCH/first.mem" ]] \
        || fail "$desktop: Space after the upper dialog did not open it again: Text2 is '$(box_text "$W" Text2)'"
    # Cancelled, the lower dialog hands back its pattern.
    [[ $(box_text "$W" Text1) == "*.mcr" ]] \
        || fail "$desktop: keypad Enter did not press the lower \"?\": Text1 is '$(box_text "$W" Text1)'"
    kill "$TARVELO_PID"
    wait_for_exit
done
