#!/usr/bin/env bash
# What the window tells the window manager: a fixed-size utility window at its place, out of
# the task bar, with a title bar offering neither minimise nor maximise. Also at twice the scale.
source "$(dirname "$0")/desktop.sh"

start_desktop
start_tarvelo
W=$(wait_for_window Tarvelo)

# Prints the atoms of property $2 of window $1, one a line.
atoms() {
    xprop -id "$1" "$2" | sed -n 's/^[^=]*= //p' | tr -d ' ' | tr ',' '\n'
}

# Succeeds if the size hints of window $1 fix its size at $2 x $3.
size_is_fixed_at() {
    local hints
    hints=$(xprop -id "$1" WM_NORMAL_HINTS)
    grep -q "program specified minimum size: $2 by $3\$" <<<"$hints" \
        && grep -q "program specified maximum size: $2 by $3\$" <<<"$hints"
}

[[ $(xprop -id "$W" WM_NAME) == 'WM_NAME(STRING) = "Tarvelo"' ]] \
    || fail "wrong caption: $(xprop -id "$W" WM_NAME)"

size_is_fixed_at "$W" 183 102 \
    || fail "the size hints do not fix the size at 183x102: $(xprop -id "$W" WM_NORMAL_HINTS)"

[[ $(window_geometry "$W") == "156 111 183 102" ]] \
    || fail "the inside area is at $(window_geometry "$W"), not 156,111 183x102"

atoms "$W" _NET_WM_STATE | grep -qx _NET_WM_STATE_SKIP_TASKBAR \
    || fail "no _NET_WM_STATE_SKIP_TASKBAR: $(xprop -id "$W" _NET_WM_STATE)"
[[ $(atoms "$W" _NET_WM_WINDOW_TYPE | head -n1) == _NET_WM_WINDOW_TYPE_UTILITY ]] \
    || fail "not a utility window: $(xprop -id "$W" _NET_WM_WINDOW_TYPE)"

# _MOTIF_WM_HINTS is flags, functions, decorations, input mode, status.
read -r flags functions decorations _ < <(xprop -id "$W" _MOTIF_WM_HINTS \
    | sed -n 's/^[^=]*= //p' | tr -d ',')
[[ -n "$flags" ]] || fail "no _MOTIF_WM_HINTS"
readonly HINTS_FUNCTIONS=0x1 HINTS_DECORATIONS=0x2
readonly FUNC_ALL=0x1 FUNC_MINIMIZE=0x8 FUNC_MAXIMIZE=0x10 FUNC_CLOSE=0x20
readonly DECOR_ALL=0x1 DECOR_TITLE=0x8 DECOR_MINIMIZE=0x20 DECOR_MAXIMIZE=0x40
((flags & HINTS_FUNCTIONS && flags & HINTS_DECORATIONS)) \
    || fail "the Motif hints leave functions or decorations to the window manager: $flags"
((!(functions & (FUNC_ALL | FUNC_MINIMIZE | FUNC_MAXIMIZE)) && functions & FUNC_CLOSE)) \
    || fail "the Motif functions $functions offer minimise or maximise, or no close"
((!(decorations & (DECOR_ALL | DECOR_MINIMIZE | DECOR_MAXIMIZE)) && decorations & DECOR_TITLE)) \
    || fail "the Motif decorations $decorations have a minimise or maximise box, or no title"

# What openbox makes of it. It offers minimising all the same: it never lets Motif hints take
# away a button, and only menus and toolbars lose the iconify button by their type.
allowed=$(atoms "$W" _NET_WM_ALLOWED_ACTIONS)
grep -qx _NET_WM_ACTION_CLOSE <<<"$allowed" || fail "the window manager offers no close"
! grep -Eqx '_NET_WM_ACTION_(RESIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT|FULLSCREEN)' <<<"$allowed" \
    || fail "the window manager allows resizing or maximising: $allowed"

xdotool windowsize "$W" 300 250
sleep 0.5
[[ $(window_geometry "$W") == "156 111 183 102" ]] \
    || fail "the window was resized to $(window_geometry "$W")"

# openbox offers minimising all the same; with no task-bar entry the window could not be brought
# back, so it undoes the minimise itself.
xdotool windowminimize "$W"
wait_until 5 bash -c "xprop -id $W WM_STATE | grep -q 'window state: Normal'" \
    && wait_until 5 bash -c "xwininfo -id $W | grep -q IsViewable" \
    || fail "the window stayed minimised: $(xprop -id "$W" WM_STATE)"

kill "$TARVELO_PID"
wait_for_exit

# At twice the scale every place and size doubles on the screen.
QT_SCALE_FACTOR=2 start_tarvelo
W=$(wait_for_window Tarvelo)
[[ $(window_geometry "$W") == "312 222 366 204" ]] \
    || fail "at scale 2 the inside area is at $(window_geometry "$W"), not 312,222 366x204"
size_is_fixed_at "$W" 366 204 \
    || fail "at scale 2 the size hints do not fix the size at 366x204:" \
        "$(xprop -id "$W" WM_NORMAL_HINTS)"
