#!/usr/bin/env bash
# The window at start: its place, frame and every control's class, text, place and style, top
# of the stacking first (which is also the tab order); the path boxes taking dropped files; the
# focus in the Psemu path box; the common controls of version 6; the accessible names' service
# loaded on a client's first question, not at start; and what the window manager is
# told: no task-bar entry, a size that cannot change, and the program's own icon at 32 and 16
# pixels, those of ICON (the icon the build puts into tarvelo.exe). (openbox offers to minimise any window;
# Wine turns that down for a window without a minimise box but leaves the X window unmapped, and
# tells the program nothing, so nothing is asserted about it.)
# Usage: window.sh TARVELO_EXE SESSION PROBE_EXE ICON
source "$(dirname "$0")/lane.sh"
icon=$4

start_windows_tarvelo
expected='window "Tarvelo" inside 156,111 183x102 caption system-menu tool-window
1 Edit "Select Psemu Card>>" 40,40 113x25 tab-stop accepts-files
2 Button "?" 152,8 25x25 tab-stop push-button
3 Edit "Select VGS Card >>>>" 40,8 113x25 tab-stop accepts-files
4 Button "?" 152,40 25x25 tab-stop push-button
5 Button "Convert" 40,72 65x25 tab-stop push-button
6 Button "Exit" 104,72 65x25 tab-stop push-button
7 Static "2" 32,24 9x17
8 Static "" 0,0 46x41
9 Static "" 0,40 41x33'
actual=$(probe window)
[[ "$actual" == "$expected" ]] || fail "the window differs:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"

focus_is "$TEXT1" || fail "the focus is in control $(probe focus), not in Text1"

probe modules | grep -qi 'common-controls_6595b64144ccf1df_6\.' \
    || fail "the program does not use the common controls of version 6:"$'\n'"$(probe modules)"

# The accessible names are given when a client first asks for the controls: the annotation
# service (oleacc) is not loaded before. Wine's service keeps no names, so a client there reads
# the controls' own texts; tst_accessible_names checks the names given.
[[ $(probe modules) != *'\oleacc.dll'* ]] || fail "the annotation service was loaded at start"
probe accessible-names >/dev/null
[[ $(probe modules) == *'\oleacc.dll'* ]] || fail "a client's question did not bring in the annotation service"

W=$(wait_for_window Tarvelo)
xprop -id "$W" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR \
    || fail "the window has a task-bar entry: $(xprop -id "$W" _NET_WM_STATE)"
hints=$(xprop -id "$W" WM_NORMAL_HINTS)
read -r width height < <(sed -n 's/.*program specified minimum size: \([0-9]*\) by \([0-9]*\)$/\1 \2/p' <<<"$hints")
grep -q "program specified maximum size: $width by $height\$" <<<"$hints" \
    || fail "the size hints do not fix the size: $hints"

# _NET_WM_ICON: width, height, then one ARGB word for each pixel, for each image.
argb_words() { # image of an .ico file
    identify -format '%w\n%h\n' "$1"
    convert "$1" -depth 8 txt:- \
        | sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3 \4/p' \
        | awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
}
shown=$(xprop -id "$W" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | sed 's/^[^=]*=//' | tr -d ' ' | tr ',' '\n')
[[ "$shown" == "$(argb_words "$icon[1]")"$'\n'"$(argb_words "$icon[0]")" ]] \
    || fail "the window's icon is not the program's: $(xprop -id "$W" _NET_WM_ICON | head -n 40)"

xdotool windowsize "$W" 300 250
sleep 0.5
[[ $(probe window | head -n1) == "${expected%%$'\n'*}" ]] \
    || fail "resizing changed the window: $(probe window | head -n1)"
echo "PASS: the window and its controls are as designed"
