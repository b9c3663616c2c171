#!/usr/bin/env bash
# Convert takes paths of any length: a card 300 characters deep, given by its full path in the
# VGS box and by a relative one with / in the Psemu box, is renamed like any other. (Wine does
# not hold programs to MAX_PATH, so this shows that the long form the paths take on their way
# to the system is the right one; the forms themselves are tested in tst_card_conversion.)
source "$(dirname "$0")/lane.sh"

relative=$(printf 'a%.0s' {1..140})/$(printf 'b%.0s' {1..140})
mkdir -p "$SCRATCH/$relative"
echo "card contents" >"$SCRATCH/$relative/card.mem"
vgs_path="$(windows_scratch)\\${relative//\//\\}\\card.mem"
((${#vgs_path} >= 300)) || fail "the VGS path is ${#vgs_path} characters long"

start_windows_tarvelo
probe set-text "$TEXT2" "$vgs_path"
probe set-text "$TEXT1" "$relative/card.mcr"
click_control_number "$COMMAND3"
wait_until 10 test -e "$SCRATCH/$relative/card.mcr" || fail "the card was not renamed"
[[ ! -e "$SCRATCH/$relative/card.mem" ]] || fail "the VGS card is still there"
[[ $(cat "$SCRATCH/$relative/card.mcr") == "card contents" ]] || fail "the card's contents changed"
probe nothing-but-main || fail "a success showed a window"
click_control_number "$COMMAND4"
wait_for_exit
((EXIT_STATUS == 0)) || fail "the program ended with status $EXIT_STATUS"
echo "PASS: a card ${#vgs_path} characters deep converts"
