#!/usr/bin/env bash
# Browsing on a real desktop: each "?" opens the modal "Find File..." dialog; a name typed
# there comes back into its box as a full path, with ".mem" added for the VGS card and nothing
# added for the Psemu card; Convert then moves the file; and the run leaves nothing behind.
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

FOLDER=$(realpath "$SCRATCH")
mkdir "$FOLDER/cards"
echo "card contents" >"$FOLDER/cards/vgs-card.mem"

start_desktop
# The window manager keeps a log in its HOME; the program gets a HOME of its own, so that
# anything it kept would show there.
export HOME="$SCRATCH/program-home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir "$HOME"
# Runs the program under strace, logging every call that can change the file system. Only those
# calls stop the program (--seccomp-bpf): stopped at every call, a system without an icon cache
# (Qt then looks for icons at tens of thousands of paths) opens the dialog too slowly. A
# sanitizer build's leak check cannot run under ptrace, so it is left out.
TRACE="$SCRATCH/strace.log"
if strace -o /dev/null true 2>/dev/null; then
    PROGRAM="$TARVELO"
    TARVELO="$SCRATCH/traced-tarvelo"
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    printf '#!/bin/sh\nexec strace -f --seccomp-bpf -qq -o "%s" -e trace=%s "%s"\n' "$TRACE" \
        creat,open,openat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,link,linkat,symlink,symlinkat,truncate,chmod,fchmodat \
        "$PROGRAM" >"$TARVELO"
    chmod +x "$TARVELO"
else
    echo "NOTE: strace cannot trace here; the file system is checked by listing only"
fi
start_tarvelo
WINDOW=$(wait_for_window Tarvelo)

dialog_is_open() { xdotool search --onlyvisible --name '^Find File\.\.\.$' >/dev/null; }
dialog_is_closed() { ! dialog_is_open; }
dialog_has_focus() { [[ "$(xdotool getactivewindow)" == "$DIALOG" ]]; }

# Replaces what the dialog's focused file-name field holds with $1, and presses Enter.
type_and_confirm() {
    xdotool key ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
}

# 1. The upper "?": into the cards folder, then a name without extension.
click_control "$WINDOW" Command1
DIALOG=$(wait_for_window 'Find File...')
wait_until 5 dialog_has_focus || fail "the dialog did not take the focus"
# Modal on the main window, as the window manager is told.
xprop -id "$DIALOG" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the dialog is not modal"
[[ "$(xprop -id "$DIALOG" WM_TRANSIENT_FOR)" == *"$(printf '0x%x' "$WINDOW")" ]] \
    || fail "the dialog does not belong to the main window"
# It opens over the window, not in a corner of the screen, and whole on the screen.
read -r x y width height < <(window_geometry "$WINDOW")
read -r dx dy dwidth dheight < <(window_geometry "$DIALOG")
# Its top is at the window's, within a title bar's height; so is its left, or the screen's
# right edge holds it back.
((dx <= x && dy <= y && dx + dwidth >= x + width && dy + dheight >= y + height)) \
    && ((y - dy <= 30 && (x - dx <= 30 || 800 - (dx + dwidth) <= 30))) \
    || fail "the dialog, at $dx,$dy ${dwidth}x$dheight, does not open over the window at $x,$y"
((dx >= 0 && dy >= 0 && dx + dwidth <= 800 && dy + dheight <= 600)) \
    || fail "the dialog, at $dx,$dy ${dwidth}x$dheight, leaves the 800x600 screen"
# Enter on a folder's name opens that folder and empties the field: the name typed next, with
# nothing selected first, comes back from there as typed.
type_and_confirm cards
xdotool type --delay 10 vgs-card
xdotool key Return
wait_until 5 dialog_is_closed || fail "the VGS dialog did not close on Enter"
text2=$(box_text "$WINDOW" Text2)
[[ "$text2" == "$FOLDER/cards/vgs-card.mem" ]] \
    || fail "Text2 shows '$text2', not the full path with .mem added"

# 2. The lower "?": after a folder is entered, no completion list is left open, so the first
# Escape closes the dialog.
click_control "$WINDOW" Command2
DIALOG=$(wait_for_window 'Find File...')
wait_until 5 dialog_has_focus || fail "the dialog did not take the focus"
type_and_confirm cards
sleep 0.5 # for the folder to be read, when a list would open again
xdotool key Escape
wait_until 5 dialog_is_closed || fail "the first Escape after entering a folder left the dialog open"
# The window takes clicks again once it has the focus back.
wait_for_focus "$WINDOW"

# 3. The lower "?" again: a name without extension stays without one.
click_control "$WINDOW" Command2
DIALOG=$(wait_for_window 'Find File...')
wait_until 5 dialog_has_focus || fail "the dialog did not take the focus"
type_and_confirm psemu-card
wait_until 5 dialog_is_closed || fail "the Psemu dialog did not close on Enter"
text1=$(box_text "$WINDOW" Text1)
[[ "$text1" == "$FOLDER/psemu-card" ]] \
    || fail "Text1 shows '$text1', not the full path without extension"

# 4. Convert moves the file.
click_control "$WINDOW" Command3
wait_until 5 test -f "$FOLDER/psemu-card" || fail "Convert did not move the card"
[[ ! -e "$FOLDER/cards/vgs-card.mem" ]] || fail "the VGS card is still there"
[[ "$(cat "$FOLDER/psemu-card")" == "card contents" ]] || fail "the card's contents changed"

click_control "$WINDOW" Command4
wait_for_exit
((EXIT_STATUS == 0)) || fail "the program ended with status $EXIT_STATUS"

# 5. Nothing kept: no file in the program's HOME, and only the moved card in its folders.
kept=$(find "$HOME" -type f)
[[ -z "$kept" ]] || fail "the program left files in HOME: $kept"
left=$(cd "$FOLDER" && find cards psemu-card | sort | tr '\n' ' ')
[[ "$left" == "cards psemu-card " ]] || fail "unexpected files: $left"
if [[ -f "$TRACE" ]]; then
    # Failed calls, and files opened for reading or on devices, change nothing.
    changes=$(grep -v ' = -1 ' "$TRACE" \
        | grep -E 'O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|mkdir|rename|unlink|rmdir|link|truncate|chmod' \
        | grep -v '"/dev/' || true)
    expected="renameat2(AT_FDCWD, \"$FOLDER/cards/vgs-card.mem\", AT_FDCWD, \"$FOLDER/psemu-card\""
    [[ "$changes" == *"$expected"* && $(wc -l <<<"$changes") -eq 1 ]] \
        || fail "the program changed more than the card's name: $changes"
fi
echo "PASS"
