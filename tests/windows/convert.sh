#!/usr/bin/env bash
# Convert by a burst of four clicks renames the VGS card to the Psemu path (a name outside any
# code page included) and leaves the window as it was: each click within the double-click time
# of the one before is part of the same press. A
# later Convert finds no card, shows why in a message box with the error icon, and once that is
# dismissed the program ends with status 1.
source "$(dirname "$0")/lane.sh"

echo "card contents" >"$SCRATCH/card.mem"
start_windows_tarvelo
probe set-text "$TEXT2" card.mem
probe set-text "$TEXT1" 'karta ż€.mcr'
read -r x y < <(probe center "$COMMAND3")
xdotool mousemove "$x" "$y" click --repeat 4 --delay 70 1
wait_until 10 test -e "$SCRATCH/karta ż€.mcr" || fail "the card was not renamed"
[[ ! -e "$SCRATCH/card.mem" ]] || fail "the VGS card is still there"
[[ $(cat "$SCRATCH/karta ż€.mcr") == "card contents" ]] || fail "the card's contents changed"
sleep 0.5
probe nothing-but-main || fail "a success, or a later click of the burst, showed a window"
# Past the system's double-click time (500 ms unless set otherwise): a press of its own.
sleep 0.5
[[ $(probe text "$TEXT2") == card.mem && $(probe text "$TEXT1") == 'karta ż€.mcr' ]] \
    || fail "the boxes changed: '$(probe text "$TEXT2")', '$(probe text "$TEXT1")'"

click_control_number "$COMMAND3"
message=$(probe message)
# The relative path is taken in the folder the program started in, and the message says which.
folder=$(windows_scratch)
[[ "$message" == 'message "Tarvelo" icon'$'\n''There is no file at "card.mem". "card.mem" is a relative path, taken in the folder "'"$folder"'".' ]] \
    || fail "wrong message: $message"
[[ -e "$SCRATCH/karta ż€.mcr" ]] || fail "the failed Convert touched the Psemu card"
probe message-ok
wait_for_exit
((EXIT_STATUS == 1)) || fail "the failure ended the program with status $EXIT_STATUS, not 1"
echo "PASS: Convert renames, and a failure is shown and ends with status 1"
