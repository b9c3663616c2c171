# shellcheck shell=bash disable=SC2119,SC2120,SC2034  # optional arguments; variables for the tests
# Shared set-up for the desktop tests; sourced by each test script, which gets the program's
# path as $1. Gives every test its own X server, window manager, HOME and scratch folder, and
# removes them all when the test ends.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

TARVELO=$(realpath "$1")
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-desktop.XXXXXX")
export HOME="$SCRATCH/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_RUNTIME_DIR="$SCRATCH/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# No program reaches the developer's session bus, and none can start one: a test that wants a
# bus starts its own.
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE
# Background processes as process_record gives them; remember_process adds one.
BACKGROUND_PROCESSES=()
remember_process() {
    BACKGROUND_PROCESSES+=("$(process_record "$1")")
}

cleanup() {
    # A background job killed before it has started its command is still a copy of this
    # shell, trap included; only this shell cleans up.
    [[ $BASHPID == "$$" ]] || return 0
    # Newest first: the program goes before the window manager and the X server it uses.
    local i
    for ((i = ${#BACKGROUND_PROCESSES[@]} - 1; i >= 0; i--)); do
        end_process "${BACKGROUND_PROCESSES[i]}"
    done
    wait 2>/dev/null || true
    rm -rf "$SCRATCH"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Ends the test as skipped (CTest counts exit status 77 as a skip).
skip() {
    echo "SKIP: $*" >&2
    exit 77
}

# Polls `command...` until it succeeds, for at most $1 seconds.
wait_until() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Starts Xvfb on a free display, with the options in the array XVFB_OPTIONS (none unless set),
# and, unless told "bare", openbox on it.
XVFB_OPTIONS=()
start_desktop() {
    # A new file each time: the background job truncates it only once it runs.
    local displayfd_file
    displayfd_file=$(mktemp "$SCRATCH/display.XXXXXX")
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp "${XVFB_OPTIONS[@]}" 3>"$displayfd_file" >/dev/null 2>&1 &
    remember_process $!
    wait_until 10 test -s "$displayfd_file" || fail "Xvfb did not start"
    DISPLAY=":$(head -n1 "$displayfd_file")"
    export DISPLAY
    if [[ "${1:-}" != bare ]]; then
        # openbox announces itself before it manages new windows; a window mapped in between
        # is never managed. It runs the start-up command only once it is ready.
        openbox --sm-disable --startup "touch '$SCRATCH/openbox-ready'" >/dev/null 2>&1 &
        remember_process $!
        wait_until 10 test -e "$SCRATCH/openbox-ready" || fail "openbox did not start"
    fi
}

# Starts a private session bus and points DBUS_SESSION_BUS_ADDRESS at it.
start_session_bus() {
    local bus_pid
    dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$SCRATCH/bus" \
        || fail "could not start a private bus"
    { read -r DBUS_SESSION_BUS_ADDRESS && read -r bus_pid; } <"$SCRATCH/bus"
    remember_process "$bus_pid"
    export DBUS_SESSION_BUS_ADDRESS
}

# Starts a headless Wayland compositor (weston) and points WAYLAND_DISPLAY at it.
start_wayland() {
    WAYLAND_DISPLAY=tarvelo-test
    weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
        >"$SCRATCH/weston.log" 2>&1 &
    remember_process $!
    export WAYLAND_DISPLAY
    wait_until 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" \
        || fail "weston did not start: $(cat "$SCRATCH/weston.log")"
}

# Starts the program in the background in the scratch folder (or in $TARVELO_FOLDER when that is
# set), with the arguments in the array TARVELO_ARGUMENTS (none unless set); its pid is in
# TARVELO_PID. Its standard error goes to $TARVELO_STDERR when that is set.
TARVELO_ARGUMENTS=()
start_tarvelo() {
    start_tarvelo_under
}

# Like start_tarvelo, but runs the program under `command...` (strace, say): TARVELO_PID is
# then that command's pid.
start_tarvelo_under() {
    (cd "${TARVELO_FOLDER:-$SCRATCH}" && exec "$@" "$TARVELO" "${TARVELO_ARGUMENTS[@]}" 2>"${TARVELO_STDERR:-/dev/stderr}") &
    TARVELO_PID=$!
    remember_process "$TARVELO_PID"
}

# Runs the program in the scratch folder with ARGUMENT..., under the command in the array
# COMMAND_LINE_RUNNER, and checks its exit status, and its stdout and stderr against patterns.
# Usage: check_command_line STATUS STDOUT_PATTERN STDERR_PATTERN ARGUMENT...
COMMAND_LINE_RUNNER=()
check_command_line() {
    local status=$1 stdout_pattern=$2 stderr_pattern=$3
    shift 3
    local actual=0 description
    description="$(basename "$TARVELO") $*"
    (cd "$SCRATCH" && exec "${COMMAND_LINE_RUNNER[@]}" "$TARVELO" "$@") \
        >"$SCRATCH/stdout" 2>"$SCRATCH/stderr" || actual=$?
    ((actual == status)) || fail "$description: status $actual, not $status; stderr: $(cat "$SCRATCH/stderr")"
    # shellcheck disable=SC2053 # the right sides are patterns
    [[ "$(cat "$SCRATCH/stdout")" == $stdout_pattern ]] \
        || fail "$description: stdout is:"$'\n'"$(cat "$SCRATCH/stdout")"
    # shellcheck disable=SC2053
    [[ "$(cat "$SCRATCH/stderr")" == $stderr_pattern ]] \
        || fail "$description: stderr is:"$'\n'"$(cat "$SCRATCH/stderr")"
    echo "PASS: $description -> $status"
}

# Prints the id of the mapped top-level window named $1 (xdotool ignores case), once it is there.
wait_for_window() {
    local name=$1 id=""
    local deadline=$((SECONDS + 15))
    while ((SECONDS < deadline)); do
        id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1 || true)
        [[ -n "$id" ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no window named '$name' appeared"
}

# Prints the id of a mapped top-level window named exactly $1 other than window $2 (the
# program's message window beside its main window, say), once it is there.
wait_for_other_window() {
    local name=$1 known=$2 id
    local deadline=$((SECONDS + 15))
    while ((SECONDS < deadline)); do
        for id in $(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null || true); do
            ((id != known)) && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    fail "no second window named '$name' appeared"
}

# Succeeds if window $1 has the keyboard focus.
has_focus() {
    [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]
}

# Waits (at most 15 seconds) until window $1 has the keyboard focus.
wait_for_focus() {
    wait_until 15 has_focus "$1" || fail "window $1 did not get the keyboard focus"
}

# Waits (at most 10 seconds) until the main window $1 has painted its inside: a window shows
# before its first paint, and on a busy machine that paint can take a while. Image1, at its top
# left corner, is drawn on a ground of RGB 192,192,192.
wait_for_paint() {
    wait_until 10 painted "$1" || fail "window $1 did not paint its pictures"
}
painted() {
    [[ $(import -window "$1" -crop 1x1+1+1 +repage -depth 8 txt:- | awk 'NR > 1 { print $3 }') \
        == "#C0C0C0" ]]
}

# Prints the absolute position and size of window $1's inside as "X Y WIDTH HEIGHT".
window_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# Clicks mouse button 1 at $2,$3 inside window $1, $4 times in a row (once unless given), as
# fast as a double-click.
click_in_window() {
    local x y _
    read -r x y _ < <(window_geometry "$1")
    # No --sync: it waits for a motion, and there is none when the pointer is already there.
    xdotool mousemove $((x + $2)) $((y + $3)) click --repeat "${4:-1}" --delay 80 1
}

# Clicks the middle of control $2 (Text1, Text2, Command1 to Command4) of the main window $1,
# $3 times in a row (once unless given).
click_control() {
    local times=${3:-1}
    case $2 in
        Text2) click_in_window "$1" 96 20 "$times" ;;    # 113x25 at 40,8
        Command1) click_in_window "$1" 164 20 "$times" ;; # 25x25 at 152,8
        Text1) click_in_window "$1" 96 52 "$times" ;;    # 113x25 at 40,40
        Command2) click_in_window "$1" 164 52 "$times" ;; # 25x25 at 152,40
        Command3) click_in_window "$1" 72 84 "$times" ;; # Convert: 65x25 at 40,72
        Command4) click_in_window "$1" 136 84 "$times" ;; # Exit: 65x25 at 104,72
        *) fail "no control named '$2'" ;;
    esac
}

# Clicks path box $2 of the main window $1 and replaces its text by typing $3.
type_into_box() {
    click_control "$1" "$2"
    xdotool key ctrl+a type --delay 5 "$3"
}

# The text of path box $2 (Text1 or Text2) of the main window $1, read through the clipboard.
# The program takes the clipboard a moment after ctrl+c, so a marker put there first tells a
# stale answer from its copy.
box_text() {
    local marker="<no copy yet>" text
    # xclip stays behind to serve the marker until the program takes the clipboard: it must not
    # hold the output of a $(box_text ...) open, or a copy that never comes hangs the caller.
    printf '%s' "$marker" | xclip -in -selection clipboard >/dev/null 2>&1
    click_control "$1" "$2"
    wait_for_focus "$1"
    local deadline=$((SECONDS + 5))
    while ((SECONDS < deadline)); do
        # Keys sent while the window manager is still handing the focus back (after a dialog,
        # on a loaded machine) reach no window; copying again does no harm.
        xdotool key ctrl+a ctrl+c
        if text=$(timeout 2 xclip -out -selection clipboard 2>/dev/null) \
            && [[ "$text" != "$marker" ]]; then
            printf '%s' "$text"
            return 0
        fi
        sleep 0.2
    done
    fail "$2 gave nothing to the clipboard"
}

# Waits (at most 15 seconds) for the program to end and sets EXIT_STATUS to its exit status.
# Call it directly, not in $(...): only this shell can wait for its own child.
wait_for_exit() {
    # An ended child stays a zombie until it is waited for, so look at its state, not at
    # whether it exists. No timer job: a job killed before it has started its command would
    # still be a copy of this shell.
    local deadline=$((SECONDS + 15)) stat
    while stat=$(cat "/proc/$TARVELO_PID/stat" 2>/dev/null) && [[ ${stat##*) } != Z* ]]; do
        if ((SECONDS >= deadline)); then
            kill -9 "$TARVELO_PID" 2>/dev/null || true
            fail "the program did not end within 15 seconds"
        fi
        sleep 0.05
    done
    EXIT_STATUS=0
    wait "$TARVELO_PID" || EXIT_STATUS=$?
}
