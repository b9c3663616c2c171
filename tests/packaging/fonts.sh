# The font packages the Debian package depends on are enough for the window: with no other
# fonts installed, the standard font ("Sans Serif", as Qt asks for it, and sans-serif) is a
# proportional face, and Label1's bold Arial is drawn with Liberation Sans, which has its metrics.
# Usage: fonts.sh FONT_PACKAGE...
set -euo pipefail
source "$(dirname "$0")/require.sh"
require_commands fc-match dpkg-query

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-fonts-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# A fontconfig set-up with the system's rules but only the fonts of the packages named.
{
    echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
    for package in "$@"; do
        files=$(dpkg-query -L "$package" 2>/dev/null | grep -E '\.(ttf|otf)$') \
            || fail "$package is not installed, or holds no font (scripts/install-deps.sh adds it)"
        while read -r file; do echo "<dir>$(dirname "$file")</dir>"; done <<<"$files" | sort -u
    done
    echo "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include><cachedir>$scratch/cache</cachedir>"
    echo '</fontconfig>'
} >"$scratch/fonts.conf"
export FONTCONFIG_FILE="$scratch/fonts.conf" HOME="$scratch" XDG_DATA_HOME="$scratch/data"

# Prints the family and the spacing (100: monospace) fontconfig chooses for pattern $1.
chosen() { fc-match -f '%{family[0]}:%{spacing}' "$1"; }

for pattern in 'Sans Serif' sans-serif; do
    match=$(chosen "$pattern")
    [[ -n "${match%%:*}" && "${match#*:}" != 100 ]] \
        || fail "with the packages' fonts alone, '$pattern' is the monospace '${match%%:*}'"
done
match=$(chosen 'Arial:bold')
[[ "${match%%:*}" == 'Liberation Sans' ]] \
    || fail "with the packages' fonts alone, bold Arial is '${match%%:*}', not Liberation Sans"
echo "PASS: $* give a proportional standard font and Arial's metrics"
