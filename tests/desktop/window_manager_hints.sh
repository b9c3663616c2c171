#!/usr/bin/env bash
# What the window tells the window manager: a fixed-size window at its place, out of the task
# bar, with a title bar offering neither minimise nor maximise, and the program's icon. Also at
# twice the scale.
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
# openbox leaves out minimise and maximise by the type alone, and for a menu window only; KWin
# offers minimise to a window transient for its group.
[[ $(atoms "$W" _NET_WM_WINDOW_TYPE | paste -sd ' ') \
    == '_NET_WM_WINDOW_TYPE_MENU _NET_WM_WINDOW_TYPE_UTILITY' ]] \
    || fail "not a menu window with the utility type beside: $(xprop -id "$W" _NET_WM_WINDOW_TYPE)"
[[ $(xprop -id "$W" WM_TRANSIENT_FOR) == *'not found.' ]] \
    || fail "the window is transient for another: $(xprop -id "$W" WM_TRANSIENT_FOR)"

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

# What openbox makes of it: a close box, and nothing to minimise, maximise or resize.
allowed=$(atoms "$W" _NET_WM_ALLOWED_ACTIONS)
grep -qx _NET_WM_ACTION_CLOSE <<<"$allowed" || fail "the window manager offers no close"
! grep -Eqx '_NET_WM_ACTION_(MINIMIZE|RESIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT|FULLSCREEN)' <<<"$allowed" \
    || fail "the window manager allows minimising, resizing or maximising: $allowed"

# The icon is the desktop's 48-pixel one: width, height, then one ARGB word for each pixel.
icon="$(dirname "$0")/../../packaging/icons/48x48/io.github.tarvelo.tarvelo.png"
shown=$(xprop -id "$W" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | sed 's/^[^=]*=//' \
    | tr -d ' ' | tr ',' '\n')
drawn=$(identify -format '%w\n%h\n' "$icon"
    convert "$icon" -depth 8 txt:- \
        | sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3 \4/p' \
        | awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }')
# Qt keeps the icon premultiplied by its alpha: the edge of the rounded corners, partly
# transparent, comes back rounded by up to a level of the premultiplied colour.
same_icon() {
    paste -d ' ' <(echo "$shown") <(echo "$drawn") | awk '
        function channel(word, shift) { return int(word / 2 ^ shift) % 256 }
        NR <= 2 && $1 != $2 { differs = 1 }
        NR > 2 {
            alpha = channel($1, 24)
            if (alpha != channel($2, 24)) differs = 1
            for (shift = 0; shift < 24; shift += 8) {
                difference = (channel($1, shift) - channel($2, shift)) * alpha / 255
                if (difference > 1 || difference < -1) differs = 1
            }
        }
        END { exit differs || NR != 2 + 48 * 48 }'
}
same_icon \
    || fail "the window's icon is not the program's: $(xprop -id "$W" _NET_WM_ICON | head -n 5)"

xdotool windowsize "$W" 300 250
sleep 0.5
[[ $(window_geometry "$W") == "156 111 183 102" ]] \
    || fail "the window was resized to $(window_geometry "$W")"

# A window manager that minimises it all the same: with no task-bar entry the window could not
# be brought back, so it undoes the minimise itself.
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
