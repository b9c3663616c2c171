#!/usr/bin/env bash
# At 192 dots per inch, twice the design's 96, every place and size of the window and its
# controls doubles: the program lays itself out for the screen's resolution.
source "$(dirname "$0")/lane.sh"

desktop_key='HKCU\Control Panel\Desktop'
restore_resolution() {
    wine reg delete "$desktop_key" /v LogPixels /f >/dev/null 2>&1 || true
    cleanup
}
trap restore_resolution EXIT
wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d 192 /f >/dev/null \
    || fail "cannot set the resolution"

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
