#!/usr/bin/env bash
# A Convert onto an existing Psemu card fails: a modal message window titled "Tarvelo", with a
# close box only, shows the reason over the main window, and once it is dismissed the program
# ends with status 1. Neither file is touched.
source "$(dirname "$0")/desktop.sh"

printf 'VGS card bytes\n' >"$SCRATCH/card.mem"
printf 'Psemu card bytes\n' >"$SCRATCH/card.mcr"

start_desktop
start_tarvelo
W=$(wait_for_window Tarvelo)
wait_for_focus "$W"

xdotool key ctrl+a type --delay 5 "card.mcr"
xdotool key Tab Tab ctrl+a
xdotool type --delay 5 "card.mem"
xdotool key Tab Tab space

MESSAGE=$(wait_for_other_window Tarvelo "$W")
[[ $(xprop -id "$MESSAGE" WM_TRANSIENT_FOR) == *"# $(printf '0x%x' "$W")" ]] \
    || fail "the message window is not transient for the main window:" \
        "$(xprop -id "$MESSAGE" WM_TRANSIENT_FOR)"
xprop -id "$MESSAGE" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL \
    || fail "the message window is not modal: $(xprop -id "$MESSAGE" _NET_WM_STATE)"
wait_for_focus "$MESSAGE"
# Its title bar has a close box only: openbox offers nothing to minimise or maximise.
allowed=$(xprop -id "$MESSAGE" _NET_WM_ALLOWED_ACTIONS)
[[ "$allowed" == *_NET_WM_ACTION_CLOSE* && "$allowed" != *_NET_WM_ACTION_MINIMIZE* \
    && "$allowed" != *_NET_WM_ACTION_MAXIMIZE* && "$allowed" != *_NET_WM_ACTION_FULLSCREEN* ]] \
    || fail "the message window offers more than closing: $allowed"

# The main window takes no input while the message is up: a click on Exit does nothing. The X
# server delivers the click before the key that dismisses the message, so an Exit that worked
# would end the program with status 0 instead of 1.
click_control "$W" Command4
wait_for_focus "$MESSAGE"
xdotool key Return
wait_for_exit
((EXIT_STATUS == 1)) || fail "after the failure the program ended with status $EXIT_STATUS"
[[ $(cat "$SCRATCH/card.mem") == 'VGS card bytes' \
    && $(cat "$SCRATCH/card.mcr") == 'Psemu card bytes' ]] \
    || fail "the failed Convert changed a file"
cards=("$SCRATCH"/card*)
((${#cards[@]} == 2)) || fail "unexpected files: ${cards[*]}"
