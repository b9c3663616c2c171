# shellcheck shell=bash disable=SC2034  # variables for the tests
# Shared set-up for the Windows lane's tests; sourced by each, which gets tarvelo.exe, the
# session folder (session.sh) and probe.exe as $1 to $3. On top of the desktop tests' set-up
# (a scratch folder, waiting, exit status) it runs everything under Wine on the session's X
# server.
source "$(dirname "${BASH_SOURCE[0]}")/../desktop/desktop.sh"
SESSION=$2
PROBE=$(realpath "$3")
[[ -f "$SESSION/env" ]] || fail "no Wine session in $SESSION (the windows_session_start test makes it)"
# shellcheck source=/dev/null
source "$SESSION/env"

# Runs probe.exe with the arguments (see the top of probe.cpp).
probe() {
    wine "$PROBE" "$@"
}

# Starts tarvelo.exe in the scratch folder and waits until its window is there: for Windows and
# also on the X server, where Wine maps it a moment later (on a busy machine, seconds later), and
# where a click or a key sent before that reaches no window of the program.
start_windows_tarvelo() {
    start_tarvelo_under wine
    probe window >/dev/null || fail "the window did not appear"
    wait_for_window Tarvelo >/dev/null
}

# Clicks the middle of control number $1 (the order of `probe window`). A click on Convert
# within the double-click time (500 ms under Wine) of the one before is part of the same press,
# so a Convert of its own waits for that time to have passed since the last Convert was seen
# done. Wine times a click by when it handles it, once it has handled one late: the time from
# the click itself would not do on a busy machine.
DOUBLE_CLICK_MICROSECONDS=500000
click_control_number() {
    local x y
    read -r x y < <(probe center "$1")
    if [[ $1 == "$COMMAND3" && -n ${CONVERT_SEEN_DONE:-} ]]; then
        local wait=$((CONVERT_SEEN_DONE + DOUBLE_CLICK_MICROSECONDS + 100000 - ${EPOCHREALTIME/./}))
        ((wait <= 0)) || sleep "$((wait / 1000000)).$(printf '%06d' $((wait % 1000000)))"
    fi
    xdotool mousemove "$x" "$y" click 1
}

# Controls by name, in the window's stacking order.
readonly TEXT1=1 COMMAND1=2 TEXT2=3 COMMAND2=4 COMMAND3=5 COMMAND4=6

# Puts $1 into the VGS path box and $2 into the Psemu one and presses Convert: the card at $3
# (in the scratch folder, holding "card contents") must then be at $4 with the same contents,
# and no other window may show.
convert_by_click() {
    probe set-text "$TEXT2" "$1"
    probe set-text "$TEXT1" "$2"
    click_control_number "$COMMAND3"
    if ! wait_until 10 test -e "$SCRATCH/$4"; then
        probe nothing-but-main || fail "the card was not renamed from '$1' to '$2': $(probe message)"
        fail "the card was not renamed from '$1' to '$2', and no message showed"
    fi
    CONVERT_SEEN_DONE=${EPOCHREALTIME/./}
    [[ ! -e "$SCRATCH/$3" ]] || fail "the VGS card is still there"
    [[ $(cat "$SCRATCH/$4") == "card contents" ]] || fail "the card's contents changed"
    probe nothing-but-main || fail "a success showed a window"
}

# Succeeds if the probe's focus answer is control $1.
focus_is() {
    [[ $(probe focus) == "$1" ]]
}

# The scratch folder as Windows programs under Wine see it: on drive Z:, which is the Linux
# root. Named here rather than by winepath, which is one more Wine start that can fail.
windows_scratch() {
    [[ $(readlink "$WINEPREFIX/dosdevices/z:") == / ]] || fail "drive Z: is not the Linux root"
    printf 'Z:%s\n' "${SCRATCH//\//\\}"
}
