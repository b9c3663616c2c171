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

# Starts tarvelo.exe in the scratch folder and waits until its window is there.
start_windows_tarvelo() {
    start_tarvelo_under wine
    probe window >/dev/null || fail "the window did not appear"
}

# Clicks the middle of control number $1 (the order of `probe window`).
# A click within the double-click time (500 ms unless set otherwise) of the one before is part of
# the same press: each click here comes later than that, so that it is a press of its own.
last_click_ns=0
click_control_number() {
    local x y since
    read -r x y < <(probe center "$1")
    since=$(($(date +%s%N) - last_click_ns))
    if ((since < 600000000)); then
        sleep "0.$(printf '%09d' $((600000000 - since)))"
    fi
    xdotool mousemove "$x" "$y" click 1
    last_click_ns=$(date +%s%N)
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
    [[ ! -e "$SCRATCH/$3" ]] || fail "the VGS card is still there"
    [[ $(cat "$SCRATCH/$4") == "card contents" ]] || fail "the card's contents changed"
    probe nothing-but-main || fail "a success showed a window"
}

# Succeeds if the probe's focus answer is control $1.
focus_is() {
    [[ $(probe focus) == "$1" ]]
}

# The scratch folder as Windows programs under Wine see it.
windows_scratch() {
    winepath -w "$SCRATCH" 2>/dev/null
}
