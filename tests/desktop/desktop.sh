# Shared set-up for the desktop tests; sourced by each test script, which gets the program's
# path as $1. Gives every test its own X server, window manager, HOME and scratch folder, and
# removes them all when the test ends.
set -euo pipefail

TARVELO=$(realpath "$1")
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-desktop.XXXXXX")
export HOME="$SCRATCH/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_RUNTIME_DIR="$SCRATCH/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
BACKGROUND_PIDS=()

cleanup() {
    local pid
    for pid in "${BACKGROUND_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$SCRATCH"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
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

# Starts Xvfb on a free display and, unless told "bare", openbox on it.
start_desktop() {
    local displayfd_file="$SCRATCH/display"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$displayfd_file" >/dev/null 2>&1 &
    BACKGROUND_PIDS+=($!)
    wait_until 10 test -s "$displayfd_file" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$displayfd_file")"
    if [[ "${1:-}" != bare ]]; then
        openbox --sm-disable >/dev/null 2>&1 &
        BACKGROUND_PIDS+=($!)
        wait_until 10 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
    fi
}

# Starts the program in the background in the scratch folder; its pid is in TARVELO_PID.
start_tarvelo() {
    (cd "$SCRATCH" && exec "$TARVELO") &
    TARVELO_PID=$!
    BACKGROUND_PIDS+=("$TARVELO_PID")
}

# Prints the id of the mapped top-level window whose name is exactly $1, once it is there.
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

# Waits (at most 15 seconds) for the program to end and sets EXIT_STATUS to its exit status.
# Call it directly, not in $(...): only this shell can wait for its own child.
wait_for_exit() {
    (sleep 15 && kill -9 "$TARVELO_PID" 2>/dev/null) &
    local watchdog=$!
    EXIT_STATUS=0
    wait "$TARVELO_PID" || EXIT_STATUS=$?
    kill "$watchdog" 2>/dev/null || true
    ((EXIT_STATUS != 137)) || fail "the program did not end within 15 seconds"
}
