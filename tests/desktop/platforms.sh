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
# "Tarvelo", named by the desktop entry's id, whose content is 183x102, and gives it a picture. A decoration drawn by the toolkit
# (Qt 6.8 draws one) may then widen the fixed size by its frame, the same for both bounds.
unset DISPLAY
start_wayland
WAYLAND_DEBUG=1 start_tarvelo
# The requests the program sent, one a line as "interface.request(arguments)". libwayland
# writes an object as interface@id (1.21) or interface#id (1.23), after the name of the queue
# in newer versions, and events without the arrow; its time stamp is milliseconds ("[1234.567]")
# up to 1.23 and the time of day ("[19:32:35.175864]") in 1.26.
wayland_requests() {
    sed -nE 's/^\[[ 0-9.:]+\] +(\{[^}]*\} +)?-> ([A-Za-z_0-9]+)[@#][0-9]+\.([a-z_0-9]+\(.*\))$/\2.\3/p' \
        "$TARVELO_STDERR"
}
# The arguments of each request $1, one a line.
arguments_of() { wayland_requests | sed -nE "s/^$1\((.*)\)$/\1/p"; }
shown() {
    local requests min max width height
    requests=$(wayland_requests)
    grep -qxF 'xdg_toplevel.set_title("Tarvelo")' <<<"$requests" \
        && grep -qxF 'xdg_toplevel.set_app_id("io.github.tarvelo.tarvelo")' <<<"$requests" \
        && grep -q '^wl_surface\.attach(wl_buffer' <<<"$requests" || return 1
    min=$(arguments_of 'xdg_toplevel\.set_min_size') max=$(arguments_of 'xdg_toplevel\.set_max_size')
    [[ "$(head -n1 <<<"$min")" == "183, 102" && "$(head -n1 <<<"$max")" == "183, 102" ]] || return 1
    [[ "$(tail -n1 <<<"$min")" == "$(tail -n1 <<<"$max")" ]] || return 1
    IFS=', ' read -r width height <<<"$(tail -n1 <<<"$min")"
    ((width >= 183 && height >= 102 && width - 183 <= 64 && height - 102 <= 64))
}
wait_until 10 shown || {
    kill "$TARVELO_PID"
    wait_for_exit
    # A libwayland whose lines this test no longer reads is not a program that failed to show.
    [[ -n "$(wayland_requests)" ]] || ! grep -q -- '-> wl_display' "$TARVELO_STDERR" \
        || fail "the WAYLAND_DEBUG lines are in a form this test does not read: $(grep -m 3 -- '->' "$TARVELO_STDERR")"
    fail "no fixed-size window of 183x102 on Wayland: $(grep -v '^\[' "$TARVELO_STDERR")"$'\n'"$(wayland_requests | grep -E 'set_(title|app_id|min_size|max_size)|attach')"
}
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
