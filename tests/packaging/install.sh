# Installs the build into a scratch prefix with `cmake --install` and checks the tree: the
# program; a desktop entry and AppStream metainfo of one id that both pass their validators and
# name its icon, installed at every size; and a manual page that renders without a warning and
# speaks of every option --help shows.
# Usage: install.sh BUILD_DIR VERSION DESCRIPTION
set -euo pipefail
source "$(dirname "$0")/require.sh"
require_commands desktop-file-validate appstreamcli man

build_dir=$1 version=$2 description=$3
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

[[ -x "$prefix/bin/tarvelo" ]] || fail "bin/tarvelo is not installed"

desktop_files=("$prefix"/share/applications/*.desktop)
[[ ${#desktop_files[@]} -eq 1 && -f "${desktop_files[0]}" ]] \
    || fail "expected one desktop entry in share/applications"
desktop_file=${desktop_files[0]}
app_id=$(basename "$desktop_file" .desktop)
[[ "$app_id" =~ ^[a-z0-9]+(\.[A-Za-z0-9_-]+){2,}$ ]] || fail "'$app_id' is not a reverse-DNS id"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
[[ -f "$metainfo" ]] || fail "no AppStream metainfo $app_id.metainfo.xml in share/metainfo"

desktop-file-validate "$desktop_file" || fail "desktop-file-validate rejects $app_id.desktop"
appstreamcli validate --pedantic --no-net "$metainfo" \
    || fail "appstreamcli rejects $app_id.metainfo.xml"

# The entry starts the installed program and hands it the file opened with it (the file types
# it names are file_type.sh's).
exec_line=$(grep '^Exec=' "$desktop_file")
[[ "$exec_line" =~ ^Exec=([^ ]+)\ %f$ ]] || fail "'$exec_line' does not pass one file as %f"
[[ -x "$prefix/bin/${BASH_REMATCH[1]}" ]] || fail "'$exec_line' names no installed program"

# Both name the icon by the id, and it is there at every size.
grep -qx "Icon=$app_id" "$desktop_file" || fail "the entry's icon is not $app_id"
grep -qF "<icon type=\"stock\">$app_id</icon>" "$metainfo" || fail "the metainfo's icon is not $app_id"
for size in 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    [[ "$(file -b "$icon")" == "PNG image data, $size x $size, "* ]] \
        || fail "no ${size}x$size PNG icon: $(file -b "$icon")"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "no scalable icon"

# The manual page renders as lintian renders it, without a single warning, and names every
# option that --help lists.
manual="$prefix/share/man/man1/tarvelo.1.gz"
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>"$prefix/man.err") \
    || fail "man cannot render tarvelo.1"
[[ ! -s "$prefix/man.err" ]] || fail "man warns:"$'\n'"$(cat "$prefix/man.err")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS'; do
    grep -qx "$section" <<<"$rendered" || fail "the manual page has no $section"
done
options=$("$prefix/bin/tarvelo" --help | grep -oE '^  -[a-z], --[a-z-]+')
[[ -n "$options" ]] || fail "--help lists no options"
while read -r option; do
    grep -qF -- "$option" <<<"$rendered" || fail "the manual page lacks '$option'"
done <<<"$options"
grep -qF "tarvelo $("$prefix/bin/tarvelo" --version | cut -d' ' -f2)" <<<"$rendered" \
    || fail "the manual page is not of version $("$prefix/bin/tarvelo" --version)"

# The metainfo speaks of this id, this release and this description.
summary=${description%.}
grep -qF "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $app_id.desktop"
grep -qF "<summary>$summary</summary>" "$metainfo" || fail "the metainfo's summary is not '$summary'"
grep -qE "<release version=\"${version//./\\.}\"" "$metainfo" || fail "no release $version"
echo "PASS: $app_id installs and validates"
