# Builds the Debian package with CPack and runs Debian's own checks on it: lintian must find
# no error and no warning (any note it gives is shown), and hardening-check must pass on the
# packaged program.
# Usage: deb_checks.sh CPACK_CONFIG VERSION BUILD_DIR
set -euo pipefail
here=$(dirname "$0")
source "$here/require.sh"
source "$here/build_deb.sh"
require_commands cpack dpkg-deb dpkg-shlibdeps file lintian hardening-check readelf

cpack_config=$1 version=$2 build_dir=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-deb-checks.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
build_deb "$cpack_config" "$version" "$scratch/package"

# Every tag down to the pedantic ones is listed; errors and warnings fail. Overrides are not
# used. (lintian warns on stderr when it runs as root, as it does in CI containers.)
status=0
lintian --info --display-info --pedantic --fail-on error,warning --no-override "$DEB" \
    >"$scratch/lintian.log" 2>"$scratch/lintian.err" || status=$?
cat "$scratch/lintian.log"
((status == 0)) || fail "lintian (status $status):"$'\n'"$(cat "$scratch/lintian.err")"
echo "lintian: $(grep -c '^[EWIPX]:' "$scratch/lintian.log" || true) tags, none an error or a warning"

dpkg-deb -x "$DEB" "$scratch/root"
program="$scratch/root/usr/bin/tarvelo"
# Debian's C start files (libc6-dev's crt1.o, crti.o) carry no CET note, so the linker cannot
# mark any program as IBT and shadow-stack ready, however it was compiled: that one line is left
# to the check below. "unknown" for stack clash protection is not a failure: it means no function
# has a stack frame large enough to need probing. Branch protection (BTI and PAC) is AArch64's;
# Debian 13's hardening-check asks for it on every architecture.
skips=(--nocfprotection)
if [[ $(dpkg --print-architecture) != arm64 ]] \
    && grep -q -- --nobranchprotection <<<"$(hardening-check --help 2>&1)"; then
    skips+=(--nobranchprotection)
fi
hardening-check "${skips[@]}" "$program" || fail "hardening-check fails on /usr/bin/tarvelo"
echo "hardening-check passes"
if [[ $(dpkg --print-architecture) == amd64 ]]; then
    # The objects the program is linked from, as the build knows them: a folder search would
    # also find what an older layout of the build left behind.
    require_commands ninja
    objects=0
    while IFS= read -r object; do
        readelf -n "$build_dir/$object" | grep -q 'x86 feature: IBT, SHSTK' \
            || fail "$object is not compiled with control-flow protection"
        objects=$((objects + 1))
    done < <(ninja -C "$build_dir" -t inputs tarvelo | grep '\.o$')
    ((objects > 0)) || fail "the build in $build_dir names no object files for tarvelo"
    echo "all $objects object files of the program are compiled with control-flow protection"
fi
