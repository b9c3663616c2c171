#!/usr/bin/env bash
# Convert by a click renames the VGS card to the Psemu path (a name outside any code page
# included) and leaves the window as it was; a second Convert finds no card, shows why in a
# message box with the error icon, and once that is dismissed the program ends with status 1.
source "$(dirname "$0")/lane.sh"

echo "card contents" >"$SCRATCH/card.mem"
start_windows_tarvelo
convert_by_click card.mem 'karta ż€.mcr' card.mem 'karta ż€.mcr'
[[ $(probe text "$TEXT2") == card.mem && $(probe text "$TEXT1") == 'karta ż€.mcr' ]] \
    || fail "the boxes changed: '$(probe text "$TEXT2")', '$(probe text "$TEXT1")'"

click_control_number "$COMMAND3"
message=$(probe message)
[[ "$message" == 'message "Tarvelo" icon'$'\n''There is no file at "card.mem".' ]] \
    || fail "wrong message: $message"
[[ -e "$SCRATCH/karta ż€.mcr" ]] || fail "the failed Convert touched the Psemu card"
probe message-ok
wait_for_exit
((EXIT_STATUS == 1)) || fail "the failure ended the program with status $EXIT_STATUS, not 1"
echo "PASS: Convert renames, and a failure is shown and ends with status 1"
