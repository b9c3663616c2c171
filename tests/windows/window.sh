#!/usr/bin/env bash
# The window at start, at DPI dots per inch: its place, frame and every control's class, text,
# place and style, top of the stacking first (which is also the tab order); the path boxes
# taking dropped files; the focus in the Psemu path box; the common controls of version 6; the
# accessible names' service loaded on a client's first question, not at start; and what the
# window manager is told: no task-bar entry, a size that cannot change, and (at 96 dpi) the
# program's own icon at 32 and 16 pixels, those of ICON (the icon the build puts into
# tarvelo.exe). (openbox offers to minimise any window; Wine turns that down for a window
# without a minimise box but leaves the X window unmapped, and tells the program nothing, so
# nothing is asserted about it.) At 192 dots per inch, twice the design's 96, every place and
# size doubles: the program lays itself out for the screen's resolution.
# Usage: window.sh TARVELO_EXE SESSION PROBE_EXE ICON DPI
here=$(dirname "$0")
icon=$4
dpi=$5

# The window and its controls as `probe window` shows them, with each place and size in the
# column of its resolution.
#        | at 96 dpi      | at 192 dpi     |
table='window "Tarvelo" inside|156,111 183x102|312,222 366x204|caption system-menu tool-window
1 Edit "Select Psemu Card>>"|40,40 113x25|80,80 226x50|tab-stop accepts-files
2 Button "?"|152,8 25x25|304,16 50x50|tab-stop push-button
3 Edit "Select VGS Card >>>>"|40,8 113x25|80,16 226x50|tab-stop accepts-files
4 Button "?"|152,40 25x25|304,80 50x50|tab-stop push-button
5 Button "Convert"|40,72 65x25|80,144 130x50|tab-stop push-button
6 Button "Exit"|104,72 65x25|208,144 130x50|tab-stop push-button
7 Static "2"|32,24 9x17|64,48 18x34|
8 Static ""|0,0 46x41|0,0 92x82|
9 Static ""|0,40 41x33|0,80 82x66|'
case $dpi in
    96) column=2 ;;
    192) column=3 ;;
    *) echo "FAIL: no places for $dpi dpi" >&2; exit 1 ;;
esac
expected=$(awk -F'|' -v column="$column" '{ line = $1 " " $column; if ($4 != "") line = line " " $4; print line }' <<<"$table")

if ((dpi != 96)); then
    # The resolution is that of a Wine session of the test's own (see session.sh).
    session=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-wine-${dpi}dpi.XXXXXX")
    bash "$here/session.sh" start "$session" "$3" "$dpi" >/dev/null || { rm -rf "$session"; exit 1; }
    set -- "$1" "$session" "$3"
fi
source "$here/lane.sh"
if ((dpi != 96)); then
    end_session() {
        bash "$here/session.sh" stop "$session"
        cleanup
    }
    trap end_session EXIT
fi

start_windows_tarvelo
actual=$(probe window)
[[ "$actual" == "$expected" ]] \
    || fail "at $dpi dpi the window differs:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"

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
# At other resolutions the system scales the icons to that resolution's sizes itself.
if ((dpi == 96)); then
    shown=$(xprop -id "$W" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON | sed 's/^[^=]*=//' | tr -d ' ' | tr ',' '\n')
    [[ "$shown" == "$(argb_words "${icon}[1]")"$'\n'"$(argb_words "${icon}[0]")" ]] \
        || fail "the window's icon is not the program's: $(xprop -id "$W" _NET_WM_ICON | head -n 40)"
fi

xdotool windowsize "$W" 300 250
sleep 0.5
[[ $(probe window | head -n1) == "${expected%%$'\n'*}" ]] \
    || fail "resizing changed the window: $(probe window | head -n1)"
echo "PASS: at $dpi dpi the window and its controls are as designed"
