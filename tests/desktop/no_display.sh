#!/usr/bin/env bash
# Without a reachable display the program says so in one line on stderr and exits with status
# 2, by itself rather than by a crash or an abort: neither an X server nor a Wayland compositor
# answers, the X server refuses the program, or the platform asked for is not installed, has no
# screen or cannot start. The line names the cause, never the library's own words.
source "$(dirname "$0")/desktop.sh"

# A display number that no X server holds: a test's Xvfb takes the lowest free one.
free_display=""
for ((number = 5000 + RANDOM % 1000; number < 7000; number++)); do
    if [[ ! -e /tmp/.X11-unix/X$number && ! -e /tmp/.X$number-lock ]]; then
        free_display=":$number"
        break
    fi
done
[[ -n "$free_display" ]] || fail "found no free display number"

# An X server that takes only clients with its cookie, which the program has not got.
xauth -f "$SCRATCH/server-cookies" add :0 MIT-MAGIC-COOKIE-1 \
    "$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')" 2>/dev/null
XVFB_OPTIONS=(-auth "$SCRATCH/server-cookies")
start_desktop bare
refusing_display=$DISPLAY

# Each case: a description, the environment settings for the program, and a pattern the line
# must match besides naming the display (any line, when empty).
cases=(
    "DISPLAY unset||"
    "DISPLAY unset, the X11 platform asked for|QT_QPA_PLATFORM=xcb|"
    "DISPLAY empty|DISPLAY=|"
    "no server at $free_display|DISPLAY=$free_display|*\"$free_display\" does not answer*"
    "a malformed DISPLAY|DISPLAY=not-a-display|"
    "no compositor at WAYLAND_DISPLAY|WAYLAND_DISPLAY=no-compositor|"
    "neither display answers|DISPLAY=$free_display WAYLAND_DISPLAY=no-compositor|"
    "Wayland asked for, no compositor|QT_QPA_PLATFORM=wayland|"
    "Wayland, then X11 asked for, neither there|QT_QPA_PLATFORM=wayland;xcb|"
    "a platform with no screen|QT_QPA_PLATFORM=linuxfb:fb=/dev/no-framebuffer|"
    "a platform that is not installed|QT_QPA_PLATFORM=no-such-platform|*QT_QPA_PLATFORM asks for the platform \"no-such-platform\", which is not installed (installed: *offscreen*xcb*)"
    "the X server refuses the connection|-u XAUTHORITY DISPLAY=$refusing_display|*\"$refusing_display\" refused the connection (\"Authorization required*\")*XAUTHORITY*another user*"
    "WAYLAND_DISPLAY set, XDG_RUNTIME_DIR unset|-u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-0|*\"wayland-0\" cannot be found: XDG_RUNTIME_DIR*is not set*"
    "a WAYLAND_SOCKET that is no number|WAYLAND_SOCKET=bogus QT_QPA_PLATFORM=wayland|*WAYLAND_SOCKET is \"bogus\", which is not*"
    "a WAYLAND_SOCKET that is not open|WAYLAND_SOCKET=987 WAYLAND_DISPLAY=wayland-0|*WAYLAND_SOCKET is \"987\", which is not*"
)
for case in "${cases[@]}"; do
    IFS='|' read -r description settings pattern <<<"$case"
    status=0
    # shellcheck disable=SC2086 # no settings, or words to split
    (cd "$SCRATCH" && exec env -u DISPLAY $settings "$TARVELO") \
        >"$SCRATCH/stdout" 2>"$SCRATCH/stderr" </dev/null || status=$?
    ((status == 2)) || fail "$description: exit status $status"
    [[ ! -s "$SCRATCH/stdout" ]] || fail "$description: wrote to stdout: $(cat "$SCRATCH/stdout")"
    [[ $(wc -l <"$SCRATCH/stderr") == 1 ]] \
        || fail "$description: stderr is not one line: $(cat "$SCRATCH/stderr")"
    grep -qi 'display' "$SCRATCH/stderr" \
        || fail "$description: the line does not name the display: $(cat "$SCRATCH/stderr")"
    # shellcheck disable=SC2053 # the right side is a pattern
    [[ -z "$pattern" || "$(cat "$SCRATCH/stderr")" == $pattern ]] \
        || fail "$description: the line does not name the cause: $(cat "$SCRATCH/stderr")"
    echo "$description: $(cat "$SCRATCH/stderr")"
done
! compgen -G "$SCRATCH/core*" >/dev/null || fail "a core file was left"
