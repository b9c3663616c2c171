# The icons in packaging/icons are those scripts/make-icons.sh draws from the program's
# artwork: drawn again into a scratch folder, every PNG matches pixel for pixel.
# Usage: icons.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/require.sh"
require_commands convert compare

source_dir=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-icons-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
"$source_dir/scripts/make-icons.sh" "$scratch"
count=0
for drawn in "$scratch"/*/*.png; do
    kept="$source_dir/packaging/icons/${drawn#"$scratch"/}"
    [[ -f "$kept" ]] || fail "packaging/icons lacks ${drawn#"$scratch"/}"
    differing=$(compare -metric AE "$kept" "$drawn" null: 2>&1) || true
    [[ "$differing" == 0 ]] || fail "${drawn#"$scratch"/}: $differing pixels differ from the artwork's"
    count=$((count + 1))
done
((count == 4)) || fail "make-icons.sh drew $count icons, not 4"
echo "PASS: the $count PNG icons are the artwork's"
