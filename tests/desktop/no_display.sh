#!/usr/bin/env bash
# Without a reachable display the program says so in one line on stderr and exits with status
# 2, by itself rather than by a crash or an abort: neither an X server nor a Wayland compositor
# answers, or the platform asked for has no screen or cannot start.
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

# Each case: a description, then the environment settings for the program.
cases=(
    "DISPLAY unset|"
    "DISPLAY unset, the X11 platform asked for|QT_QPA_PLATFORM=xcb"
    "DISPLAY empty|DISPLAY="
    "no server at $free_display|DISPLAY=$free_display"
    "a malformed DISPLAY|DISPLAY=not-a-display"
    "no compositor at WAYLAND_DISPLAY|WAYLAND_DISPLAY=no-compositor"
    "neither display answers|DISPLAY=$free_display WAYLAND_DISPLAY=no-compositor"
    "Wayland asked for, no compositor|QT_QPA_PLATFORM=wayland"
    "Wayland, then X11 asked for, neither there|QT_QPA_PLATFORM=wayland;xcb"
    "a platform with no screen|QT_QPA_PLATFORM=linuxfb:fb=/dev/no-framebuffer"
    "a platform that is not installed|QT_QPA_PLATFORM=no-such-platform"
)
for case in "${cases[@]}"; do
    description=${case%%|*}
    settings=${case#*|}
    status=0
    # shellcheck disable=SC2086 # no settings, or one word
    (cd "$SCRATCH" && exec env -u DISPLAY $settings "$TARVELO") \
        >"$SCRATCH/stdout" 2>"$SCRATCH/stderr" || status=$?
    ((status == 2)) || fail "$description: exit status $status"
    [[ ! -s "$SCRATCH/stdout" ]] || fail "$description: wrote to stdout: $(cat "$SCRATCH/stdout")"
    [[ $(wc -l <"$SCRATCH/stderr") == 1 ]] \
        || fail "$description: stderr is not one line: $(cat "$SCRATCH/stderr")"
    grep -qi 'display' "$SCRATCH/stderr" \
        || fail "$description: the line does not name the display: $(cat "$SCRATCH/stderr")"
    echo "$description: $(cat "$SCRATCH/stderr")"
done
! compgen -G "$SCRATCH/core*" >/dev/null || fail "a core file was left"
