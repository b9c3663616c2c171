# The icons in packaging/icons are the program's artwork at each size, as scripts/make-icons.sh
# draws it: drawn again into a scratch folder, every PNG is an RGBA picture of its size whose
# pixels are all within a few levels of the drawing (ImageMagick versions round the rounded
# corners' edge differently, by a level), with transparent corners around an opaque figure.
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
echo "PASS: the $count PNG icons are the artwork's"
