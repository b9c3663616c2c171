#!/usr/bin/env bash
# The built program on a file system that cannot rename without replacing (a preloaded library
# makes the card folder answer EINVAL to RENAME_NOREPLACE, as network file systems do): Convert
# moves the card by the fallback, also when link and unlink report errors after they have
# taken effect, as lost replies do. The card ends at exactly the Psemu path and nothing else is
# left. Without lost replies no failure is shown, and Exit ends the program with status 0. With
# them, the unlink's "No such file" is also what a second conversion of the same card at the same
# moment answers, so no success is claimed: the message says where the card is, and the program
# ends with status 1 once it is closed.
# Usage: convert_by_fallback.sh TARVELO PRELOAD_LIBRARY
source "$(dirname "$0")/desktop.sh"
PRELOAD=$(realpath "$2")

# A sanitizer build's runtime must come first among the preloaded libraries.
runtime=$(ldd "$TARVELO" | awk '/libasan\.so/ { print $3; exit }')
preload="${runtime:+$runtime:}$PRELOAD"
export TARVELO_FAKE_FS="$(realpath "$SCRATCH")/cards"

start_desktop
for lost_replies in 0 1; do
    rm -rf "$TARVELO_FAKE_FS"
    mkdir "$TARVELO_FAKE_FS"
    printf 'VGS card bytes\n' >"$TARVELO_FAKE_FS/old.mem"
    export TARVELO_FAKE_FS_LOST_REPLIES=$lost_replies

    start_tarvelo_under env LD_PRELOAD="$preload"
    W=$(wait_for_window Tarvelo)
    wait_for_focus "$W"
    type_into_box "$W" Text2 "$TARVELO_FAKE_FS/old.mem"
    type_into_box "$W" Text1 "cards/new.mcr" # relative to the program's folder, $SCRATCH
    click_control "$W" Command3
    wait_until 10 test -e "$TARVELO_FAKE_FS/new.mcr" \
        || fail "Convert did not move the card (lost replies: $lost_replies)"
    if ((lost_replies)); then
        MESSAGE=$(wait_for_other_window Tarvelo "$W")
        wait_for_focus "$MESSAGE"
    else
        sleep 0.3
        kill -0 "$TARVELO_PID" 2>/dev/null || fail "the program ended after the Convert"
    fi
    [[ $(ls -A "$TARVELO_FAKE_FS") == "new.mcr" ]] \
        || fail "the folder holds: $(ls -A "$TARVELO_FAKE_FS") (lost replies: $lost_replies)"
    [[ $(cat "$TARVELO_FAKE_FS/new.mcr") == 'VGS card bytes' ]] || fail "the card's contents changed"
    [[ $(stat -c %h "$TARVELO_FAKE_FS/new.mcr") == 1 ]] || fail "the card has another name left"
    if ((lost_replies)); then
        xdotool key space # presses the focused OK button
        wait_for_exit
        ((EXIT_STATUS == 1)) || fail "after the message the program ended with status $EXIT_STATUS"
    else
        click_control "$W" Command4
        wait_for_exit
        ((EXIT_STATUS == 0)) || fail "Exit ended the program with status $EXIT_STATUS"
    fi
done
