#!/usr/bin/env bash
# Two typed paths and a burst of four clicks on Convert, 80 ms apart, rename the card and leave
# the window open: each click within the double-click time of the one before is no new press. A
# later click fails, as the VGS path no longer names a file: the message is shown, and once it
# is dismissed the program ends with status 1, the renamed card untouched.
source "$(dirname "$0")/desktop.sh"

printf 'VGS card bytes\n' >"$SCRATCH/card.mem"

start_desktop
start_tarvelo
W=$(wait_for_window Tarvelo)
wait_for_focus "$W"

type_into_box "$W" Text2 card.mem
type_into_box "$W" Text1 card.mcr
click_control "$W" Command3 4

wait_until 10 test -e "$SCRATCH/card.mcr" || fail "Convert did not rename card.mem to card.mcr"
[[ ! -e "$SCRATCH/card.mem" && $(cat "$SCRATCH/card.mcr") == 'VGS card bytes' ]] \
    || fail "the card was not moved with its contents"
# The second click below, answered by a message, shows that the program went on.
# The double-click time is 400 ms unless the desktop sets another; none runs here.
sleep 0.5
kill -0 "$TARVELO_PID" 2>/dev/null || fail "the program ended after a successful Convert"
[[ $(xdotool search --onlyvisible --name '^Tarvelo$') == "$W" ]] \
    || fail "the window changed after a successful Convert (a message for a later click of the burst?)"

click_control "$W" Command3
MESSAGE=$(wait_for_other_window Tarvelo "$W")
wait_for_focus "$MESSAGE"
xdotool key space # presses the focused OK button
wait_for_exit
((EXIT_STATUS == 1)) || fail "after the failure the program ended with status $EXIT_STATUS"
[[ $(cat "$SCRATCH/card.mcr") == 'VGS card bytes' && ! -e "$SCRATCH/card.mem" ]] \
    || fail "the failed Convert changed the files"
