# Installs the build into a scratch prefix with `cmake --install` and checks the tree: the
# program, and a desktop entry and AppStream metainfo of one id that both pass their validators.
# Usage: install.sh BUILD_DIR VERSION DESCRIPTION
set -euo pipefail
source "$(dirname "$0")/require.sh"
require_commands desktop-file-validate appstreamcli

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
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $app_id.metainfo.xml"

# The entry starts the installed program.
exec_line=$(grep '^Exec=' "$desktop_file")
[[ -x "$prefix/bin/${exec_line#Exec=}" ]] || fail "'$exec_line' names no installed program"

# The metainfo speaks of this id, this release and this description.
summary=${description%.}
grep -qF "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $app_id.desktop"
grep -qF "<summary>$summary</summary>" "$metainfo" || fail "the metainfo's summary is not '$summary'"
grep -qE "<release version=\"${version//./\\.}\"" "$metainfo" || fail "no release $version"
echo "PASS: $app_id installs and validates"
