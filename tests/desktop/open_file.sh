#!/usr/bin/env bash
# Started with a card file, as a file manager's "Open With" starts it: the VGS card path box
# holds the file's absolute path, the Psemu box its prompt, and Convert moves the file. A name
# need not be UTF-8: the box shows each byte that is not as U+FFFD, and Convert still moves the
# file by its own bytes.
source "$(dirname "$0")/desktop.sh"

FOLDER=$(realpath "$SCRATCH")
start_desktop

# Each case: the folder the program starts in and the card's name, both relative to $FOLDER
# (the name is given relative to that folder), then what Text2 shows.
cases=(
    ".|Cartes mémoire/carte n° 1.mem|$FOLDER/Cartes mémoire/carte n° 1.mem"
    ".|"$'\xff\xfe'".mem|$FOLDER/��.mem"
    $'d\xe9r'"|card.mem|$FOLDER/d�r/card.mem"
    $'d\xe9r'"|"$'ancienne carte \xe0 moi.mem'"|$FOLDER/d�r/ancienne carte � moi.mem"
)
for case in "${cases[@]}"; do
    IFS='|' read -r folder name shown <<<"$case"
    card="$FOLDER/$folder/$name"
    mkdir -p "$(dirname "$card")"
    printf 'VGS card bytes\n' >"$card"
    TARVELO_FOLDER="$FOLDER/$folder" TARVELO_ARGUMENTS=("$name")
    start_tarvelo
    WINDOW=$(wait_for_window Tarvelo)
    wait_for_focus "$WINDOW"

    text2=$(box_text "$WINDOW" Text2)
    [[ "$text2" == "$shown" ]] || fail "$shown: Text2 holds '$text2'"
    text1=$(box_text "$WINDOW" Text1)
    [[ "$text1" == "Select Psemu Card>>" ]] || fail "$shown: Text1 holds '$text1'"

    type_into_box "$WINDOW" Text1 "$FOLDER/card.mcr"
    click_control "$WINDOW" Command3
    wait_until 10 test -e "$FOLDER/card.mcr" || fail "$shown: Convert did not create card.mcr"
    [[ ! -e "$card" ]] || fail "$shown: the VGS card is still at its old path"
    [[ $(cat "$FOLDER/card.mcr") == 'VGS card bytes' ]] || fail "$shown: the card's contents changed"

    click_control "$WINDOW" Command4
    wait_for_exit
    ((EXIT_STATUS == 0)) || fail "$shown: Exit ended the program with status $EXIT_STATUS"
    rm "$FOLDER/card.mcr"
    echo "PASS: $shown: the card given at start was converted"
done
