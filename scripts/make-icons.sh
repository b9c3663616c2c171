#!/usr/bin/env bash
# Draws the program's hicolor PNG icons from its own artwork, the figure of form/pictures/
# image1.png (46x49 on a grey ground): a 48x48 tile of it, pixel for pixel, with rounded
# corners, and for the larger sizes the same tile scaled up by whole pixels (1, 2 and 4 times)
# in the middle of a transparent square. The PNGs are kept in the repository so that the build
# needs no image tools; run this again after the artwork changes (ImageMagick,
# `scripts/install-deps.sh test`).
# Usage: scripts/make-icons.sh [OUTPUT_DIR]   (default: packaging/icons)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-packaging/icons}
name=io.github.tarvelo.tarvelo
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-icons.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# 48x48: the figure's 49 rows less the empty top one, one grey column added on either side.
convert form/pictures/image1.png -crop 46x48+0+1 +repage \
    -background 'rgb(192,192,192)' -gravity center -extent 48x48 \
    \( -size 48x48 xc:none -fill white -draw 'roundrectangle 0,0 47,47 6,6' \) \
    -alpha set -compose DstIn -composite "$scratch/tile.png"

# Size, then how many times the tile is scaled up.
for entry in 48:1 64:1 128:2 256:4; do
    size=${entry%:*} factor=${entry#*:}
    mkdir -p "$out/${size}x${size}"
    convert "$scratch/tile.png" -filter point -resize "$((factor * 100))%" \
        -background none -gravity center -extent "${size}x${size}" \
        -define png:color-type=6 -strip "PNG32:$out/${size}x${size}/$name.png"
done
