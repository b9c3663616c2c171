# Installs the build into a scratch prefix, builds its file type and application databases
# there as Debian's triggers do, and asks GLib, as a file manager would, what type each file is
# and which programs open a card: a file that begins with "VgsM" and whose image after the
# 64-byte header begins with "MC" is a card, whatever its name, and Tarvelo opens it; every other file, .mem or not, keeps the type it had without us.
# Usage: file_type.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/require.sh"
require_commands update-mime-database update-desktop-database gio

build_dir=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-file-type.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

desktop_files=("$prefix"/share/applications/*.desktop)
app_id=$(basename "${desktop_files[0]}" .desktop)
types_file="$prefix/share/mime/packages/$app_id.xml"
[[ -f "$types_file" ]] || fail "no share/mime/packages/$app_id.xml"
card_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$types_file")
[[ $(wc -l <<<"$card_type") == 1 && -n "$card_type" ]] \
    || fail "$app_id.xml should define one type, not: $card_type"

# The entry and the metainfo name the card's type and no other.
grep -qx "MimeType=$card_type;" "${desktop_files[0]}" \
    || fail "the entry's types are not just $card_type: $(grep '^MimeType=' "${desktop_files[0]}")"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
[[ "$(grep -o '<mediatype>[^<]*</mediatype>' "$metainfo")" == "<mediatype>$card_type</mediatype>" ]] \
    || fail "the metainfo does not provide just $card_type"

# The system's own types stay in the search path after ours, as on an installed system; the
# user's folders and settings are scratch ones.
mkdir -p "$scratch/home" "$scratch/config"
in_prefix=(env -i PATH="$prefix/bin:$PATH" LC_ALL=C.UTF-8 HOME="$scratch/home"
    XDG_DATA_HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_CONFIG_DIRS="$scratch/config"
    XDG_DATA_DIRS="$prefix/share:/usr/share" GIO_USE_VFS=local DBUS_SESSION_BUS_ADDRESS=disabled:)
# update-mime-database ends with status 0 even where it cannot read a file: it must say nothing.
complaints=$("${in_prefix[@]}" update-mime-database "$prefix/share/mime" 2>&1) \
    || fail "update-mime-database failed: $complaints"
[[ -z "$complaints" ]] || fail "update-mime-database complains: $complaints"
"${in_prefix[@]}" update-desktop-database "$prefix/share/applications" \
    || fail "update-desktop-database failed"

files=$scratch/files
mkdir "$files"
# A card: the 64-byte header that begins with "VgsM", then the card's 131072 bytes, which begin
# with "MC".
card() {
    { printf 'VgsM'; head -c 60 /dev/zero; printf 'MC'; head -c 131070 "$1"; } >"$2"
}
card /dev/zero "$files/card.mem"
card /dev/urandom "$files/used card.mem"
card /dev/zero "$files/card.bin"
{ printf 'VGSM'; head -c 131132 /dev/zero; } >"$files/upper case.mem"
printf 'Vgs' >"$files/short.mem"
head -c 131136 /dev/zero >"$files/zeros.mem"
printf 'Notes on a card\n' >"$files/text.mem"
printf 'VgsMemo: notes on the cards of this week, the one from Monday first.\nMC and more.\n' \
    >"$files/memo.mem"
{ printf 'VgsM'; head -c 131132 /dev/zero; } >"$files/header only.mem"
printf 'hello\n' >"$scratch/notes.txt"
(cd "$scratch" && cmake -E tar cf "$files/notes.mem" --format=zip notes.txt)

# File, and the type it must have.
cases=(
    "card.mem|$card_type"
    "used card.mem|$card_type"
    "card.bin|$card_type"
    "upper case.mem|application/octet-stream"
    "short.mem|text/plain"
    "zeros.mem|application/octet-stream"
    "text.mem|text/plain"
    "memo.mem|text/plain"
    "header only.mem|application/octet-stream"
    "notes.mem|application/zip"
)
failures=()
for case in "${cases[@]}"; do
    IFS='|' read -r name expected <<<"$case"
    typed=$("${in_prefix[@]}" gio info -a standard::content-type "$files/$name" \
        | sed -n 's/^ *standard::content-type: //p')
    [[ "$typed" == "$expected" ]] || failures+=("$name is $typed, not $expected")
done
((${#failures[@]} == 0)) || fail "$(printf '%s\n' "${failures[@]}")"

# Open With offers Tarvelo for a card; being the type's one handler, it is also the program a
# double-click starts.
handlers=$("${in_prefix[@]}" gio mime "$card_type")
[[ "$(sed -n 's/^Default application for .*: //p' <<<"$handlers")" == "$app_id.desktop" ]] \
    || fail "Tarvelo does not open a card by default:"$'\n'"$handlers"
sed -n '/^Registered applications:/,/^[^\t]/p' <<<"$handlers" | grep -qx $'\t'"$app_id.desktop" \
    || fail "Open With does not offer Tarvelo for a card:"$'\n'"$handlers"
echo "PASS: ${#cases[@]} files typed by content; $app_id.desktop opens $card_type"
