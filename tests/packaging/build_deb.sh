# shellcheck shell=bash
# Sourced by the package tests: build_deb CPACK_CONFIG VERSION FOLDER builds the Debian package
# with CPack into FOLDER and sets DEB to its path.
build_deb() {
    local cpack_config=$1 version=$2 folder=$3
    # A folder of its own, so that a `make package` running alongside cannot collide with it.
    cpack -G DEB --config "$cpack_config" -B "$folder" >"$folder.log" 2>&1 \
        || fail "cpack failed:"$'\n'"$(cat "$folder.log")"
    DEB="$folder/tarvelo_${version}_$(dpkg --print-architecture).deb"
    [[ -f "$DEB" ]] || fail "no $(basename "$DEB"); cpack made: $(ls "$folder")"
}
