#!/usr/bin/env bash
# Draws the program's icons, at every size from one drawing: the figure of the program's own
# artwork, interface/pictures/image1.png (46x49 on a grey ground), on a 48x48 tile with rounded
# corners. The picture's legs run to its bottom edge; on the tile they are two rows shorter (two
# repeated rows left out) and end above a grey margin, as the hat ends below one. The tile is
# the 48-pixel icon, pixel for pixel; the larger PNGs are the same tile scaled up by whole pixels
# (1, 2 and 4 times) in the middle of a transparent square; and the scalable icon is the same
# pixels as squares, one rectangle for each run of a colour in a row, drawn with crisp edges.
# The icons are kept in the repository so that the Linux build needs no image tools; run this again
# after the artwork changes (ImageMagick, `scripts/install-deps.sh test`).
# Usage: scripts/make-icons.sh [OUTPUT_DIR]   (default: packaging/icons)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-packaging/icons}
name=io.github.tarvelo.tarvelo
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-icons.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The picture's rows 1 to 48 less rows 41 and 43 (each the same as the row above it): 46 rows,
# two empty ones above the hat; two grey rows below the feet and a grey column on either side.
picture=interface/pictures/image1.png
convert \( "$picture" -crop 46x40+0+1 \) \( "$picture" -crop 46x1+0+42 \) \
    \( "$picture" -crop 46x5+0+44 \) +repage -append \
    -background 'rgb(192,192,192)' -gravity north -extent 48x48 \
    \( -size 48x48 xc:none -fill white -draw 'roundrectangle 0,0 47,47 6,6' \) \
    -alpha set -compose DstIn -composite -define png:color-type=6 -strip "PNG32:$scratch/tile.png"

# Size, then how many times the tile is scaled up.
for entry in 48:1 64:1 128:2 256:4; do
    size=${entry%:*} factor=${entry#*:}
    mkdir -p "$out/${size}x${size}"
    convert "$scratch/tile.png" -filter point -resize "$((factor * 100))%" \
        -background none -gravity center -extent "${size}x${size}" \
        -define png:color-type=6 -strip "PNG32:$out/${size}x${size}/$name.png"
done

# The scalable icon: the tile's pixels as rectangles, in the 64x64 frame of the 64-pixel icon.
mkdir -p "$out/scalable"
convert "$scratch/tile.png" -depth 8 txt:- \
    | sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3 \4 \5 \6/p' \
    | awk '
        BEGIN {
            print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            print "<!-- Tarvelo'"'"'s icon, made by scripts/make-icons.sh: the pixels of the 48x48 PNG icon,"
            print "     one rectangle for each run of a colour in a row, in the frame of the 64x64 one. -->"
            print "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\" shape-rendering=\"crispEdges\">"
            print "  <title>Tarvelo</title>"
            print "  <g transform=\"translate(8 8)\">"
        }
        # Ends the run that is open, if any.
        function flush() {
            if (run != "" && alpha > 0) {
                printf "    <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%02x%02x%02x\"", start, row, width, red, green, blue
                if (alpha < 255)
                    printf " fill-opacity=\"%.4f\"", alpha / 255
                print "/>"
            }
            run = ""
        }
        {
            colour = $3 " " $4 " " $5 " " $6
            if ($2 != row || colour != run) {
                flush()
                row = $2; start = $1; width = 0; run = colour
                red = $3; green = $4; blue = $5; alpha = $6
            }
            width++
        }
        END { flush(); print "  </g>"; print "</svg>" }' >"$out/scalable/$name.svg"
