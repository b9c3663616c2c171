#!/usr/bin/env bash
# Builds this repository's committed HEAD twice, as two people would: `make package
# package-windows` in two fresh clones in different folders, one after the other, with another
# umask, locale, time zone and number of jobs. The .deb, tarvelo.exe, the zip and the MSI of
# the two must be the same bytes; prints their SHA-256 and fails for each that differs, with
# diffoscope's account of the difference when diffoscope is installed.
# Usage: scripts/reproducible.sh   (JOBS as for make; the tests are not built)
set -euo pipefail

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
jobs=${JOBS:-$(nproc)}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-reproducible.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The packages of a build, relative to its clone.
packages() {
    local deb=(build/release/*.deb) zip=(build/windows/*.zip) msi=(build/windows/*.msi)
    printf '%s\n' "${deb[@]}" build/windows/tarvelo.exe "${zip[@]}" "${msi[@]}"
}

# build FOLDER UMASK LOCALE TZ JOBS: clones HEAD into FOLDER and builds the packages there.
build() {
    local folder=$1 mask=$2 locale=$3 zone=$4 jobs=$5
    mkdir -p "$(dirname "$folder")"
    echo "reproducible: building $(git -C "$repo" log -1 --format=%h) in $folder (umask $mask, LC_ALL=$locale, TZ=$zone, $jobs jobs)"
    (
        # The checkout too: its files take their modes from the umask.
        umask "$mask"
        git clone --quiet --no-hardlinks "$repo" "$folder"
        cd "$folder"
        export LC_ALL=$locale TZ=$zone
        # A SOURCE_DATE_EPOCH from outside would hide what the build takes by itself.
        unset SOURCE_DATE_EPOCH
        make package package-windows JOBS="$jobs" CMAKE_ARGS=-DBUILD_TESTING=OFF
    ) >"$folder.log" 2>&1 || { tail -n 30 "$folder.log" >&2; echo "reproducible: the build in $folder failed" >&2; exit 1; }
}

# A locale other than C.UTF-8 when one is there, and a time zone far from UTC (a POSIX rule, so
# that it needs no zone files).
other_locale=$(locale -a 2>/dev/null | grep -vixE 'c|posix|c\.utf-?8' | head -n 1 || true)
first=$scratch/one/tarvelo
second=$scratch/a-second-folder/with/a/longer/name/tarvelo
build "$first" 022 C.UTF-8 UTC0 "$jobs"
build "$second" 077 "${other_locale:-C}" '<+14>-14' "$(((jobs + 1) / 2))"

differ=0
while read -r package; do
    one=$first/$package two=$second/$package
    [[ -f "$one" && -f "$two" ]] || { echo "reproducible: $package was not built" >&2; exit 1; }
    read -r sum_one _ < <(sha256sum "$one")
    read -r sum_two _ < <(sha256sum "$two")
    if [[ "$sum_one" == "$sum_two" ]]; then
        echo "reproducible: same    $sum_one  $(basename "$package")"
        continue
    fi
    differ=$((differ + 1))
    echo "reproducible: DIFFERS $sum_one  $sum_two  $(basename "$package")"
    if command -v diffoscope >/dev/null; then
        diffoscope --text "$scratch/$(basename "$package").diff" "$one" "$two" >/dev/null 2>&1 || true
        head -n 60 "$scratch/$(basename "$package").diff"
    fi
done < <(cd "$first" && packages)

total=$(cd "$first" && packages | wc -l)
echo "reproducible: $((total - differ)) passed, $differ failed"
((differ == 0))
