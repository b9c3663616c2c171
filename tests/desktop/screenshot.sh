#!/usr/bin/env bash
# Takes a picture of the window with its frame, as openbox draws it on a fresh X server.
# Usage: tests/desktop/screenshot.sh PATH-TO-TARVELO [OUTPUT.png]  (default: docs/screenshot.png)
output=$(realpath -m "${2:-$(dirname "$0")/../../docs/screenshot.png}")
source "$(dirname "$0")/desktop.sh"

start_desktop
start_tarvelo
W=$(wait_for_window Tarvelo)
wait_for_focus "$W"
wait_for_paint "$W"

read -r x y width height < <(window_geometry "$W")
read -r left right top bottom < <(xprop -id "$W" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
import -window root \
    -crop "$((left + width + right))x$((top + height + bottom))+$((x - left))+$((y - top))" \
    +repage "$output"
echo "wrote $output"
