#!/usr/bin/env bash
# A user who starts the program and types at once types over the Psemu path box's prompt, and
# reaches the other controls with Tab in their order: Text1, Command1, Text2, Command2,
# Command3, Command4. Space on Convert renames the card; space on Exit ends the program with
# status 0.
source "$(dirname "$0")/desktop.sh"

mkdir "$SCRATCH/cards"
printf 'VGS card bytes\n' >"$SCRATCH/cards/memory card.mem"
vgs_path="$SCRATCH/cards/memory card.mem"
psemu_path="cards/Psemu Card 1.mcr" # relative to the program's current folder, $SCRATCH

start_desktop
start_tarvelo
W=$(wait_for_window Tarvelo)
# The program asks to be activated; nothing else gives the keyboard to a utility window.
wait_for_focus "$W"

# No --window: the keys go wherever the keyboard focus is. Typing replaces each box's prompt:
# at start Text1's text is selected, and Tab selects the whole text of the box it enters.
xdotool type --delay 5 "$psemu_path"
xdotool key Tab Tab                         # Command1, then Text2
xdotool type --delay 5 "$vgs_path"
xdotool key Tab Tab space                   # Command2, then Command3 (Convert)

wait_until 10 test -e "$SCRATCH/$psemu_path" || fail "Convert did not create '$psemu_path'"
[[ ! -e "$vgs_path" ]] || fail "the VGS card is still at its old path"
[[ $(cat "$SCRATCH/$psemu_path") == 'VGS card bytes' ]] || fail "the card's contents changed"
[[ $(ls "$SCRATCH/cards") == "Psemu Card 1.mcr" ]] \
    || fail "unexpected files: $(ls "$SCRATCH/cards")"

xdotool key Tab space                       # Command4 (Exit)
wait_for_exit
((EXIT_STATUS == 0)) || fail "Exit ended the program with status $EXIT_STATUS"
