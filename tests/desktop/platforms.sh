#!/usr/bin/env bash
# The program starts on every platform Qt may choose: offscreen (with and without an X server
# around), Wayland alone under a headless weston, and X11 when both an X server and a Wayland
# compositor are there and QT_QPA_PLATFORM is unset.
source "$(dirname "$0")/desktop.sh"

TARVELO_STDERR="$SCRATCH/stderr"

# Succeeds once the program's main thread waits in its event loop's poll.
in_event_loop() {
    [[ $(cat "/proc/$TARVELO_PID/wchan" 2>/dev/null) == *poll* ]]
}

# Fails unless the program, started last, is still running; then ends it as a user would.
still_running_then_end() {
    kill -0 "$TARVELO_PID" 2>/dev/null || { wait_for_exit; fail "$1: ended with status $EXIT_STATUS: $(cat "$TARVELO_STDERR")"; }
    kill -TERM "$TARVELO_PID"
    wait_for_exit
    ((EXIT_STATUS == 128 + 15)) || fail "$1: ended with status $EXIT_STATUS, not by the signal"
}

# 1. Offscreen. The window is shown and activated, which the offscreen platform answers with
# a note that it cannot raise windows; then the event loop runs.
offscreen_start() {
    QT_QPA_PLATFORM=offscreen start_tarvelo
    wait_until 10 grep -q 'raise()' "$TARVELO_STDERR" && wait_until 5 in_event_loop \
        || { wait_for_exit; fail "$1: never showed the window (status $EXIT_STATUS): $(cat "$TARVELO_STDERR")"; }
    still_running_then_end "$1"
}
offscreen_start "offscreen, no X server"
start_desktop bare
offscreen_start "offscreen beside an X server"

# 2. Wayland only: the program talks to the compositor, asks for a fixed-size window titled
# "Tarvelo" and gives it a picture.
unset DISPLAY
start_wayland
WAYLAND_DEBUG=1 start_tarvelo
shown() {
    grep -q 'xdg_toplevel@[0-9]*\.set_title("Tarvelo")' "$TARVELO_STDERR" \
        && grep -q 'set_min_size(183, 102)' "$TARVELO_STDERR" \
        && grep -q 'set_max_size(183, 102)' "$TARVELO_STDERR" \
        && grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$TARVELO_STDERR"
}
wait_until 10 shown || { kill "$TARVELO_PID"; wait_for_exit; fail "no window on Wayland: $(grep -v '^\[' "$TARVELO_STDERR")"; }
still_running_then_end "Wayland"

# 3. Both, in a Wayland session: X11 (XWayland) is taken, where the window keeps its place.
start_desktop
export XDG_SESSION_TYPE=wayland
WAYLAND_DEBUG=1 start_tarvelo
W=$(wait_for_window Tarvelo)
[[ $(window_geometry "$W") == "156 111 183 102" ]] \
    || fail "with both displays the window is at $(window_geometry "$W"), not 156,111 183x102"
! grep -q 'wl_display' "$TARVELO_STDERR" || fail "with both displays the program spoke Wayland"
still_running_then_end "both displays"
