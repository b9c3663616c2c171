#!/usr/bin/env bash
# At 192 dots per inch, twice the design's 96, every place and size of the window and its
# controls doubles: the program lays itself out for the screen's resolution.
# The resolution is that of a Wine session of the test's own, set before the session starts, as
# Windows takes a new one at the next sign-in. Changed under a running session, Wine 10 scales
# the next program's window frame but still gives its window the session's old resolution
# (GetDpiForWindow), so that a program sized by the documented calls keeps its old sizes; Wine 8
# takes the change whole.
here=$(dirname "$0")
session=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-wine-192dpi.XXXXXX")
bash "$here/session.sh" start "$session" >/dev/null || { rm -rf "$session"; exit 1; }
set -- "$1" "$session" "$3"
source "$here/lane.sh"
end_session() {
    bash "$here/session.sh" stop "$session"
    cleanup
}
trap end_session EXIT

wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null \
    || fail "cannot set the resolution"
# The session starts again with the resolution in its registry.
wineserver -k
wineserver -w

start_windows_tarvelo
expected='window "Tarvelo" inside 312,222 366x204 caption system-menu tool-window
1 Edit "Select Psemu Card>>" 80,80 226x50 tab-stop accepts-files
2 Button "?" 304,16 50x50 tab-stop push-button
3 Edit "Select VGS Card >>>>" 80,16 226x50 tab-stop accepts-files
4 Button "?" 304,80 50x50 tab-stop push-button
5 Button "Convert" 80,144 130x50 tab-stop push-button
6 Button "Exit" 208,144 130x50 tab-stop push-button
7 Static "2" 64,48 18x34
8 Static "" 0,0 92x82
9 Static "" 0,80 82x66'
actual=$(probe window)
[[ "$actual" == "$expected" ]] \
    || fail "at 192 dpi the window differs:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"
echo "PASS: at 192 dpi every place and size doubles"
