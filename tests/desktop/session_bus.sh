#!/usr/bin/env bash
# Without a session bus the program starts none, although the D-Bus library could (dbus-x11's
# dbus-launch): no bus daemon is left running and nothing is written to HOME. With a private
# bus of its own the program runs all the same.
source "$(dirname "$0")/desktop.sh"

command -v dbus-launch >/dev/null || fail "dbus-launch is missing (scripts/install-deps.sh test)"

# Prints the pids of bus daemons and launchers started with this test's HOME.
buses_of_this_test() {
    local pid
    for pid in $(pgrep -x 'dbus-daemon|dbus-launch' || true); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "HOME=$HOME" && echo "$pid"
    done
    return 0
}
end_buses() {
    local pid
    for pid in $(buses_of_this_test); do kill "$pid" 2>/dev/null || true; done
}
trap 'end_buses; cleanup' EXIT

start_desktop
# The window manager keeps a log in its HOME; the program gets one of its own.
export HOME="$SCRATCH/program-home"
mkdir "$HOME"
# Succeeds once the program's D-Bus thread waits for work: the session bus it was asked for
# while the window came up has been found, started or refused by then.
dbus_thread_waits() {
    local task
    for task in /proc/"$TARVELO_PID"/task/*; do
        [[ $(cat "$task/comm") == QDBusConnection && $(cat "$task/wchan") == *poll* ]] && return 0
    done
    return 1
}
run_once() {
    start_tarvelo
    W=$(wait_for_window Tarvelo)
    wait_until 10 dbus_thread_waits || fail "$1: the program's D-Bus thread never came to rest"
    click_control "$W" Command4
    wait_for_exit
    ((EXIT_STATUS == 0)) || fail "$1: the program ended with status $EXIT_STATUS"
}

(unset DBUS_SESSION_BUS_ADDRESS; run_once "no session bus")
started=$(buses_of_this_test)
[[ -z "$started" ]] || fail "a session bus was started: $(ps -o args= -p "${started//$'\n'/,}")"
kept=$(find "$HOME" -mindepth 1)
[[ -z "$kept" ]] || fail "the program wrote to HOME: $kept"

# A private bus for this one run.
start_session_bus
run_once "a private session bus"
