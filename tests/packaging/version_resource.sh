# Compiles the generated Windows version resource with the MinGW resource compiler, turns the
# result back into resource script and checks the version fields in it.
# Usage: version_resource.sh RC_FILE VERSION DESCRIPTION PRODUCT_NAME COMPANY COPYRIGHT
set -euo pipefail
source "$(dirname "$0")/require.sh"
require_commands x86_64-w64-mingw32-windres cpp

rc_file=$1 version=$2 description=$3 product=$4 company=$5 copyright=$6
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-rc.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The MinGW compiler is not needed: the script includes no headers, so the host's
# preprocessor does.
windres=(x86_64-w64-mingw32-windres --preprocessor=cpp)
"${windres[@]}" -i "$rc_file" -O coff -o "$scratch/version.o" || fail "the resource does not compile"
"${windres[@]}" -i "$rc_file" -O res -o "$scratch/version.res"
x86_64-w64-mingw32-windres -i "$scratch/version.res" -O rc -o "$scratch/decompiled.rc"

# 1.0.0.0 -> "1, 0, 0, 0" in the binary fields, "1.00" in the texts.
IFS=. read -r major minor patch tweak <<<"$version"
numbers="$major, $minor, $patch, $tweak"
short=$(printf '%d.%02d' "$major" "$minor")

expected=(
    "FILEVERSION $numbers"
    "PRODUCTVERSION $numbers"
    "VALUE \"FileVersion\", \"$short\""
    "VALUE \"ProductVersion\", \"$short\""
    "VALUE \"FileDescription\", \"$description\""
    "VALUE \"ProductName\", \"$product\""
    "VALUE \"CompanyName\", \"$company\""
    "VALUE \"LegalCopyright\", \"Copyright (c) $copyright\""
)
for line in "${expected[@]}"; do
    grep -qxF "$line" <(sed 's/^ *//' "$scratch/decompiled.rc") \
        || fail "no line '$line' in the compiled resource:"$'\n'"$(cat "$scratch/decompiled.rc")"
done
echo "PASS: the resource compiles and carries version $short ($numbers)"
