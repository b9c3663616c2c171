#!/usr/bin/env bash
# What the window shows of its decoration: both pictures, and the "2" over Image1 on a
# transparent ground, so that the picture shows round the glyph and none of the window's own
# ground does. Read from the screen, inside the window.
source "$(dirname "$0")/lane.sh"

start_windows_tarvelo

# Prints the colour of every pixel of the $3x$4 area at $1,$2 of the inside, one a line.
colours() {
    convert "$SCRATCH/inside.png" -crop "$3x$4+$1+$2" +repage -depth 8 txt:- \
        | awk 'NR > 1 { print $3 }'
}

# Takes the inside from the screen and prints what is wrong with it (nothing once it is right).
look() {
    import -window root -crop 183x102+156+111 +repage "$SCRATCH/inside.png"
    local ground black label dark
    ground=$(colours 178 95 1 1) # right of Exit: the window's own ground
    # Both pictures are drawn on a ground of RGB 192,192,192, Image2's emblem on black.
    [[ $(colours 1 1 1 1) == "#C0C0C0" ]] || echo "Image1 is not drawn: $(colours 1 1 1 1)"
    black=$(colours 0 41 41 32 | grep -c '^#000000$' || true)
    ((black > 41 * 32 / 3)) || echo "Image2 is not drawn: only $black black pixels"
    # Label1 is 9x17 at 32,24; its last column lies under Text2.
    label=$(colours 32 24 8 17)
    ! grep -qx "$ground" <<<"$label" || echo "the window's ground ($ground) shows through the label"
    dark=$(grep -c '^#[0-5]' <<<"$label" || true) # red below 0x60
    ((dark >= 10)) || echo "the label shows no '2': $dark dark pixels"
    grep -qx "#C0C0C0" <<<"$label" || echo "Image1 does not show round the '2'"
}

# The window paints a moment after it shows (on a busy machine, seconds after): the screen is
# read again until it is right, for at most 10 seconds.
looks_right() { [[ -z "$(look)" ]]; }
wait_until 10 looks_right || fail "$(look)"
echo "PASS: the pictures are drawn and the '2' stands on them"
