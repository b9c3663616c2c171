#!/usr/bin/env bash
# The next release as it would be built, for the packages' upgrade test: the same source with
# the third number one higher, configured and packed in FOLDER. A version that differs only in
# the fourth number, which Windows Installer ignores, is refused when it is configured, and says
# why.
# Usage: newer_package.sh SOURCE_DIR VERSION FOLDER
set -euo pipefail
source_dir=$1 version=$2 folder=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
configure() { # folder version
    cmake -S "$source_dir" -B "$1" -G Ninja --toolchain "$source_dir/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTARVELO_VERSION="$2"
}

IFS=. read -r major minor patch tweak <<<"$version"
rm -rf "$folder" "$folder-refused"
mkdir -p "$folder"
log="$folder/build.log"
! configure "$folder-refused" "$major.$minor.$patch.$((tweak + 1))" >"$log" 2>&1 \
    || fail "a version with a fourth number was configured"
rm -rf "$folder-refused"
grep -qF "the MSI needs 0 as the fourth number" "$log" \
    || fail "the fourth number was refused without its reason: $(tail -n 20 "$log")"

newer_version="$major.$minor.$((patch + 1)).$tweak"
{ configure "$folder" "$newer_version" && cmake --build "$folder" -j 4 --target package-windows; } \
    >"$log" 2>&1 || fail "version $newer_version did not build: $(tail -n 20 "$log")"
echo "PASS: version $newer_version is packed in $folder; a fourth number is refused"
