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
convert_by_click "$vgs_path" "$relative/card.mcr" "$relative/card.mem" "$relative/card.mcr"
click_control_number "$COMMAND4"
wait_for_exit
((EXIT_STATUS == 0)) || fail "the program ended with status $EXIT_STATUS"
echo "PASS: a card ${#vgs_path} characters deep converts"
