# Builds the Debian package with CPack into a scratch folder, checks its fields and contents
# (the changelog's newest entry is this version's, by the Maintainer), unpacks it with dpkg -x
# and starts the unpacked program on its own X server.
# Usage: deb.sh CPACK_CONFIG VERSION DESCRIPTION APP_ID
set -euo pipefail
here=$(dirname "$0")
source "$here/require.sh"
source "$here/build_deb.sh"
require_commands cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file Xvfb xdotool

cpack_config=$1 version=$2 description=$3 app_id=$4
# desktop.sh wants the program's path, which exists only once the package is unpacked into
# its scratch folder: TARVELO is set again below.
source "$here/../desktop/desktop.sh" "$cpack_config"

build_deb "$cpack_config" "$version" "$SCRATCH/package"
deb=$DEB

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == tarvelo ]] || fail "Package is '$(field Package)'"
[[ "$(field Version)" == "$version" ]] || fail "Version is '$(field Version)', not $version"
[[ "$(field Description | head -n1)" == "${description%.}" ]] \
    || fail "the Description's first line is '$(field Description | head -n1)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\ ]+@[^@\ ]+\>$ ]] \
    || fail "the Maintainer is not a name with an address: '$(field Maintainer)'"
# dpkg-shlibdeps found the libraries the program links.
field Depends | tr ',' '\n' | grep -qE '^ *libqt6widgets6( |$)' \
    || fail "Depends lacks libqt6widgets6: '$(field Depends)'"
# Label1's font, beside them; and Qt's Wayland plugin for Wayland-only sessions.
for font in fonts-liberation fonts-dejavu-core; do
    field Depends | tr ',' '\n' | grep -qE "^ *$font( |\$)" \
        || fail "Depends lacks $font: '$(field Depends)'"
done
[[ "$(field Recommends)" == qt6-wayland ]] || fail "Recommends is '$(field Recommends)'"

root="$SCRATCH/root"
dpkg -x "$deb" "$root"
for path in usr/bin/tarvelo usr/share/applications/$app_id.desktop \
    usr/share/metainfo/$app_id.metainfo.xml usr/share/mime/packages/$app_id.xml \
    usr/share/man/man1/tarvelo.1.gz \
    usr/share/doc/tarvelo/copyright usr/share/doc/tarvelo/changelog.gz \
    usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/$app_id.png \
    usr/share/icons/hicolor/scalable/apps/$app_id.svg; do
    [[ -e "$root/$path" ]] || fail "the package lacks /$path"
done
changelog=(dpkg-parsechangelog -l "$root/usr/share/doc/tarvelo/changelog.gz")
[[ "$("${changelog[@]}" -S Version)" == "$version" ]] \
    || fail "the changelog's newest entry is $("${changelog[@]}" -S Version), not $version"
[[ "$("${changelog[@]}" -S Maintainer)" == "$(field Maintainer)" ]] \
    || fail "the changelog is signed '$("${changelog[@]}" -S Maintainer)', not by the Maintainer"

TARVELO="$root/usr/bin/tarvelo"
# Showing the window needs no window manager.
start_desktop bare
start_tarvelo
wait_for_window Tarvelo >/dev/null
echo "PASS: $(basename "$deb") unpacks and its program shows its window"
