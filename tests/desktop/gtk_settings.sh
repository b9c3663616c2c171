#!/usr/bin/env bash
# The window under a GTK desktop's settings, read through Qt's GTK platform theme.
# - The text size (gtk-font-name): the window and its controls grow with it, as they do with the
#   resolution. At GTK's standard 10 points the window is the design's 183x102, and at 16 and
#   20 points it is larger by one scale in width and height, at the same place.
# - A dark theme (Adwaita-dark): the "2" is still drawn dark on the picture's light ground.
# The window's pictures are written to $2 (a folder) where one is given.
source "$(dirname "$0")/desktop.sh"
shots=${2:-}

compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so" >/dev/null \
    || skip "Qt's GTK platform theme (qt6-gtk-platformtheme) is not installed"

start_desktop
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"

# Starts the program with the GTK setting $1 set to $2, prints its inside area as "X Y WIDTH
# HEIGHT", and writes its picture to $3.
window_with() {
    printf '[Settings]\n%s=%s\n' "$1" "$2" >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
    QT_QPA_PLATFORMTHEME=gtk3 start_tarvelo
    local W
    W=$(wait_for_window Tarvelo)
    wait_for_focus "$W"
    window_geometry "$W"
    wait_for_paint "$W"
    import -window "$W" "$3"
    kill "$TARVELO_PID"
    wait_for_exit
}

# The window's picture with GTK's text at $1 points; prints its inside area.
geometry_at() {
    window_with gtk-font-name "DejaVu Sans $1" "${shots:-$SCRATCH}/text-size-$1.png"
}

standard=$(geometry_at 10)
[[ "$standard" == "156 111 183 102" ]] \
    || fail "at GTK's standard 10 points the inside area is at $standard, not 156,111 183x102"

for points in 16 20; do
    geometry=$(geometry_at "$points")
    read -r x y width height <<<"$geometry"
    [[ "$x $y" == "156 111" ]] || fail "at $points points the window moved to $x,$y"
    # 16 points need at least 1.25 times the design's size, the boxes' text alone 1.3 times.
    ((width * 100 >= 183 * 125 && height * 100 >= 102 * 125)) \
        || fail "at $points points the window is only ${width}x${height}"
    ((width * 102 - height * 183 <= 2 * 183 && height * 183 - width * 102 <= 2 * 183)) \
        || fail "at $points points the window ${width}x${height} is not the design scaled"
    echo "$points points: ${width}x${height}"
done

# Label1 stands at 32,24, 9x17 pixels, over a part of the picture that is light grey alone:
# its glyph is what is dark there, and nothing there may be near-white.
dark=${shots:-$SCRATCH}/dark-theme.png
window_with gtk-theme-name Adwaita-dark "$dark" >/dev/null
read -r glyph white < <(convert "$dark" -crop 9x17+32+24 +repage -colorspace gray -depth 8 txt:- \
    | awk -F'[()]' 'NR > 1 { split($2, v, ","); dark += v[1] < 64; white += v[1] > 220 }
        END { print dark + 0, white + 0 }')
((glyph >= 10 && white == 0)) \
    || fail "in a dark theme the \"2\" does not read: $glyph dark and $white near-white pixels"
echo "PASS: the window is 183x102 at 10 points and grows with larger text; the \"2\" reads in a" \
    "dark theme"
