# The icons in packaging/icons are the program's artwork at each size, as scripts/make-icons.sh
# draws it: drawn again into a scratch folder, every PNG is an RGBA picture of its size whose
# pixels are all within a few levels of the drawing (ImageMagick versions round the rounded
# corners' edge differently, by a level), with transparent corners around an opaque figure.
# The figure ends inside the tile, on the ground's grey; and the scalable icon is the same
# drawing: its rectangles cover the 48-pixel icon's pixels, each with its colour.
# Usage: icons.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/require.sh"
require_commands convert compare od

# The largest difference of any channel of any pixel that is taken for the same picture, as a
# fraction of the full scale: 5 levels of 255.
readonly MOST_DIFFERENCE=0.02

source_dir=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-icons-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
"$source_dir/scripts/make-icons.sh" "$scratch"

# The PNG header's width, height, bit depth and colour type (6: RGB with alpha).
png_header() {
    od -An -tu1 -j16 -N10 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4,
        $5 * 16777216 + $6 * 65536 + $7 * 256 + $8, $9, $10 }'
}
# The peak absolute error between two pictures, as a fraction: ImageMagick 6 and 7 both print
# it in brackets after the absolute value.
peak_difference() {
    compare -metric PAE "$1" "$2" null: 2>&1 | sed -nE 's/.*\(([-0-9.e+]+)\).*/\1/p' || true
}

count=0
for drawn in "$scratch"/*/*.png; do
    name=${drawn#"$scratch"/}
    kept="$source_dir/packaging/icons/$name"
    [[ -f "$kept" ]] || fail "packaging/icons lacks $name"
    size=${name%%x*}
    [[ "$(png_header "$kept")" == "$size $size 8 6" ]] \
        || fail "$name is not an 8-bit RGBA picture of ${size}x$size: $(png_header "$kept")"
    difference=$(peak_difference "$kept" "$drawn")
    [[ -n "$difference" ]] || fail "compare cannot measure $name: $(compare -metric PAE "$kept" "$drawn" null: 2>&1)"
    awk -v d="$difference" -v most="$MOST_DIFFERENCE" 'BEGIN { exit !(d <= most) }' \
        || fail "$name differs from the artwork's by up to $difference of the full scale"
    # Alpha kept: the corners are clear and the middle of the figure is opaque.
    alpha=$(convert "$kept" -alpha extract -format '%[fx:p{0,0}] %[fx:p{w/2,h/2}]' info:)
    [[ "$alpha" == "0 1" ]] || fail "$name's corner and middle have alpha '$alpha', not '0 1'"
    count=$((count + 1))
done
((count == 4)) || fail "make-icons.sh drew $count icons, not 4"

# The 48-pixel icon's pixels as "X Y R G B A", one a line.
icon48="$source_dir/packaging/icons/48x48/io.github.tarvelo.tarvelo.png"
convert "$icon48" -depth 8 txt:- \
    | sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3 \4 \5 \6/p' \
    >"$scratch/pixels"
# Nothing of the figure on the tile's edge: the two rows at the top and at the bottom and the
# outer columns are the ground's grey, or the corners' transparency.
awk '($2 < 2 || $2 > 45 || $1 < 1 || $1 > 46) && $6 > 0 && ($3 != 192 || $4 != 192 || $5 != 192) {
        print "the figure reaches the edge at " $1 "," $2; exit 1 }' "$scratch/pixels" \
    || fail "the 48-pixel icon cuts the figure off"
# The scalable icon's rectangles, pixel by pixel, in the same form: transparent where none is.
svg="$source_dir/packaging/icons/scalable/io.github.tarvelo.tarvelo.svg"
grep -q '<g transform="translate(8 8)">' "$svg" || fail "the scalable icon's tile is not at 8,8"
sed -n 's/.*<rect x="\([0-9]*\)" y="\([0-9]*\)" width="\([0-9]*\)" height="1" fill="#\(..\)\(..\)\(..\)"\( fill-opacity="\([0-9.]*\)"\)\{0,1\}\/>.*/\1 \2 \3 \4 \5 \6 \8/p' "$svg" \
    | awk '
        function hex(text) { return index("0123456789abcdef", substr(text, 1, 1)) * 16 \
            + index("0123456789abcdef", substr(text, 2, 1)) - 17 }
        { for (x = $1; x < $1 + $3; x++)
            pixel[x, $2] = x " " $2 " " hex($4) " " hex($5) " " hex($6) " " \
                ($7 == "" ? 255 : int($7 * 255 + 0.5)) }
        END { for (y = 0; y < 48; y++) for (x = 0; x < 48; x++)
            print ((x, y) in pixel ? pixel[x, y] : x " " y " 0 0 0 0") }' >"$scratch/svg-pixels"
# Transparent pixels match whatever their colour.
awk '$6 == 0 { $3 = $4 = $5 = 0 } { print }' "$scratch/pixels" >"$scratch/png-pixels"
cmp -s "$scratch/png-pixels" "$scratch/svg-pixels" \
    || fail "the scalable icon is not the 48-pixel icon's drawing: $(diff "$scratch/png-pixels" "$scratch/svg-pixels" | head -n 4)"
echo "PASS: the $count PNG icons and the scalable one are the artwork's drawing"
