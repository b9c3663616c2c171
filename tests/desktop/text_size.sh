#!/usr/bin/env bash
# The window and its controls grow with the user's text size as a GTK desktop sets it
# (gtk-font-name, read through Qt's GTK platform theme), as they do with the resolution: at
# GTK's standard 10 points the window is the design's 183x102, and at 16 and 20 points it is
# larger by one scale in width and height, at the same place. The window's pictures at each size
# are written to $2 (a folder) where one is given.
source "$(dirname "$0")/desktop.sh"
shots=${2:-}

compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so" >/dev/null \
    || skip "Qt's GTK platform theme (qt6-gtk-platformtheme) is not installed"

start_desktop
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"

# Starts the program with GTK's text at $1 and prints its inside area as "X Y WIDTH HEIGHT".
geometry_at() {
    printf '[Settings]\ngtk-font-name=%s\n' "$1" >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
    QT_QPA_PLATFORMTHEME=gtk3 start_tarvelo
    local W
    W=$(wait_for_window Tarvelo)
    wait_for_focus "$W"
    window_geometry "$W"
    if [[ -n "$shots" ]]; then
        sleep 0.5
        import -window "$W" "$shots/text-size-${1// /-}.png"
    fi
    kill "$TARVELO_PID"
    wait_for_exit
}

standard=$(geometry_at "DejaVu Sans 10")
[[ "$standard" == "156 111 183 102" ]] \
    || fail "at GTK's standard 10 points the inside area is at $standard, not 156,111 183x102"

for points in 16 20; do
    geometry=$(geometry_at "DejaVu Sans $points")
    read -r x y width height <<<"$geometry"
    [[ "$x $y" == "156 111" ]] || fail "at $points points the window moved to $x,$y"
    # 16 points need at least 1.25 times the design's size, the boxes' text alone 1.3 times.
    ((width * 100 >= 183 * 125 && height * 100 >= 102 * 125)) \
        || fail "at $points points the window is only ${width}x${height}"
    ((width * 102 - height * 183 <= 2 * 183 && height * 183 - width * 102 <= 2 * 183)) \
        || fail "at $points points the window ${width}x${height} is not the design scaled"
    echo "$points points: ${width}x${height}"
done
echo "PASS: the window is 183x102 at 10 points, and grows with larger text"
