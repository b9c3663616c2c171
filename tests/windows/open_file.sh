#!/usr/bin/env bash
# Started with a card file, as "Open with" starts it: the VGS card path box holds the file's
# absolute path (".\" and ".." taken out, as the system takes them), the Psemu box its prompt,
# and Convert moves the file. Started with nowhere to write to (from a shortcut, say), the
# answer to --version or a wrong command line is shown in a message box.
source "$(dirname "$0")/lane.sh"

here=$(windows_scratch)
mkdir "$SCRATCH/Cartes mémoire" "$SCRATCH/other"
printf 'VGS card bytes\n' >"$SCRATCH/Cartes mémoire/carte n° 1.mem"
TARVELO_ARGUMENTS=('.\other\..\Cartes mémoire\carte n° 1.mem')
start_windows_tarvelo
[[ $(probe text "$TEXT2") == "$here\\Cartes mémoire\\carte n° 1.mem" ]] \
    || fail "Text2 holds '$(probe text "$TEXT2")'"
[[ $(probe text "$TEXT1") == "Select Psemu Card>>" ]] || fail "Text1 holds '$(probe text "$TEXT1")'"
focus_is "$TEXT1" || fail "the focus is in control $(probe focus), not in Text1"
probe set-text "$TEXT1" card.mcr
click_control_number "$COMMAND3"
wait_until 10 test -e "$SCRATCH/card.mcr" || fail "Convert did not create card.mcr"
[[ ! -e "$SCRATCH/Cartes mémoire/carte n° 1.mem" ]] || fail "the VGS card is still at its old path"
[[ $(cat "$SCRATCH/card.mcr") == 'VGS card bytes' ]] || fail "the card's contents changed"
click_control_number "$COMMAND4"
wait_for_exit
((EXIT_STATUS == 0)) || fail "Exit ended the program with status $EXIT_STATUS"

# Started as a shortcut starts it, with no standard output or error and no console to attach
# to, the answer is shown in a message box, and the status is as ever.
exe=$(winepath -w "$TARVELO")
for answer in "0 tarvelo $4:--version" "2 tarvelo: only one card file can be given, not 2."$'\n'"Try 'tarvelo --help' for more information.:a.mem b.mem"; do
    status=${answer%% *} text=${answer#* } arguments=${text##*:} text=${text%:*}
    # shellcheck disable=SC2086 # the arguments are words
    (cd "$SCRATCH" && exec wine "$PROBE" run "$exe" $arguments) &
    TARVELO_PID=$!
    remember_process "$TARVELO_PID"
    message=$(probe message) || fail "$arguments: no message box"
    [[ "$message" == 'message "Tarvelo" icon'$'\n'"$text" ]] || fail "$arguments: wrong message: $message"
    probe message-ok
    wait_for_exit
    ((EXIT_STATUS == status)) || fail "$arguments: status $EXIT_STATUS, not $status"
done
echo "PASS: the card given at start is in Text2 and converts; with no output the answer is a message"
