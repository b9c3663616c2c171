#!/usr/bin/env bash
# Typing at start replaces the Psemu prompt; Tab and Shift+Tab go round Text1, Command1, Text2,
# Command2, Convert and Exit; Enter and Escape in a box press nothing; Enter or Space on a
# focused button presses it.
source "$(dirname "$0")/lane.sh"

start_windows_tarvelo
W=$(wait_for_window Tarvelo)
# openbox neither focuses a new utility window nor gives the focus back to the owner of a closed
# dialog under Wine; the user's click on the title bar does, and so does this.
activate() {
    xdotool windowactivate --sync "$W" 2>/dev/null || true
}
activate
wait_until 10 focus_is "$TEXT1" || fail "the focus is not in Text1 at start"
xdotool type --delay 20 typed
wait_until 5 test "$(probe text "$TEXT1")" == typed \
    || fail "typing at start gave '$(probe text "$TEXT1")'"

for expected in "$COMMAND1" "$TEXT2" "$COMMAND2" "$COMMAND3" "$COMMAND4" "$TEXT1"; do
    xdotool key Tab
    wait_until 5 focus_is "$expected" || fail "Tab went to $(probe focus), not $expected"
    # The dialog manager draws a focused button as the default one, as in any dialog box; in a
    # box no button is the default.
    if [[ $expected == "$TEXT1" || $expected == "$TEXT2" ]]; then
        ! probe window | grep -q default-button || fail "a button is the default one in a box"
    fi
done
xdotool key shift+Tab
wait_until 5 focus_is "$COMMAND4" || fail "Shift+Tab went to $(probe focus), not Exit"
xdotool key Tab

xdotool key Return Escape
sleep 0.5
probe nothing-but-main || fail "Enter or Escape in a box opened a window"
kill -0 "$TARVELO_PID" 2>/dev/null || fail "Enter or Escape in a box ended the program"
[[ $(probe text "$TEXT1") == typed ]] || fail "Enter or Escape changed the box"

xdotool key Tab
wait_until 5 focus_is "$COMMAND1" || fail "Tab did not go to Command1"
xdotool key Return
probe dialog | grep -q '^types "\*.mem' || fail "Enter on Command1 did not open the VGS dialog"
probe dialog-cancel
wait_until 10 test "$(probe text "$TEXT2")" == "*.mem" || fail "the cancelled dialog did not write Text2"
wait_until 5 focus_is "$COMMAND1" || fail "the focus did not come back to Command1"
activate

xdotool key Tab Tab
wait_until 5 focus_is "$COMMAND2" || fail "Tab did not go to Command2"
xdotool key space
probe dialog | grep -q '^types "\*.mcr' || fail "Space on Command2 did not open the Psemu dialog"
xdotool key Escape
wait_until 10 test "$(probe text "$TEXT1")" == "*.mcr" || fail "Escape in the dialog did not write Text1"
echo "PASS: the keyboard works as designed"
