#!/usr/bin/env bash
# Started with a card file, as a file manager's "Open With" starts it: the VGS card path box
# holds the file's absolute path, the Psemu box its prompt, and Convert moves the file.
source "$(dirname "$0")/desktop.sh"

FOLDER=$(realpath "$SCRATCH")
mkdir "$FOLDER/Cartes mémoire"
printf 'VGS card bytes\n' >"$FOLDER/Cartes mémoire/carte n° 1.mem"
# Relative to the program's current folder, $SCRATCH.
TARVELO_ARGUMENTS=("Cartes mémoire/carte n° 1.mem")

start_desktop
start_tarvelo
WINDOW=$(wait_for_window Tarvelo)
wait_for_focus "$WINDOW"

text2=$(box_text "$WINDOW" Text2)
[[ "$text2" == "$FOLDER/Cartes mémoire/carte n° 1.mem" ]] || fail "Text2 holds '$text2'"
text1=$(box_text "$WINDOW" Text1)
[[ "$text1" == "Select Psemu Card>>" ]] || fail "Text1 holds '$text1'"

type_into_box "$WINDOW" Text1 "$FOLDER/card.mcr"
click_control "$WINDOW" Command3
wait_until 10 test -e "$FOLDER/card.mcr" || fail "Convert did not create card.mcr"
[[ ! -e "$FOLDER/Cartes mémoire/carte n° 1.mem" ]] || fail "the VGS card is still at its old path"
[[ $(cat "$FOLDER/card.mcr") == 'VGS card bytes' ]] || fail "the card's contents changed"

click_control "$WINDOW" Command4
wait_for_exit
((EXIT_STATUS == 0)) || fail "Exit ended the program with status $EXIT_STATUS"
echo "PASS: the card given at start was converted"
