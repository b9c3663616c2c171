#!/usr/bin/env bash
# Builds the conversion fuzzer (preset `fuzz`, clang) and runs it for a bounded time over the
# seed corpus in fuzz/corpus. New inputs it finds go to a scratch folder, not into the repo; a
# failing input is kept in build/fuzz/artifacts/.
# Where the system allows it, the fuzzer runs in a private mount namespace in which every mount
# is read-only except its own work folder.
# Usage: scripts/fuzz.sh [SECONDS]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."

confine() { # work-folder: called inside the new mount namespace
    local work=$1 target
    mount --make-rprivate /
    mount --bind "$work" "$work"
    while read -r target; do
        target=$(printf '%b' "$target") # findmnt escapes blanks as \x20
        [[ "$target" == "$work" ]] && continue
        mount -o remount,bind,ro "$target" 2>/dev/null || true
    done < <(findmnt -rn -o TARGET)
    # Root's writes are refused on a read-only mount whatever the permissions say.
    [[ ! -w / && ! -w "${TMPDIR:-/tmp}" && -w "$work" ]]
}

if [[ "${1:-}" == --confined ]]; then
    shift
    work=$1
    shift
    confine "$work" || { echo "fuzz: could not make the system read-only" >&2; exit 3; }
    echo "fuzz: in a private mount namespace; only $work is writable"
    exec "$@"
fi

RUN_SECONDS=${1:-30}
cmake --preset fuzz -DTARVELO_WERROR="${WERROR:-OFF}" >/dev/null
cmake --build --preset fuzz
FUZZER=$(realpath build/fuzz/bin/fuzz_convert)
SEEDS=$(realpath fuzz/corpus)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-fuzz-run.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/found" "$WORK/scratch" "$WORK/artifacts"

fuzz=(env TARVELO_FUZZ_DIR="$WORK/scratch" "$FUZZER" -max_total_time="$RUN_SECONDS"
    -timeout=10 -max_len=128 -print_final_stats=1 -artifact_prefix="$WORK/artifacts/"
    "$WORK/found" "$SEEDS")

unshare_options=(-m)
[[ $(id -u) -eq 0 ]] || unshare_options+=(--map-root-user)
status=0
if unshare "${unshare_options[@]}" true 2>/dev/null; then
    unshare "${unshare_options[@]}" bash "$0" --confined "$WORK" "${fuzz[@]}" || status=$?
    if ((status == 3)); then
        echo "fuzz: running without the read-only namespace" >&2
        status=0
        "${fuzz[@]}" || status=$?
    fi
else
    echo "fuzz: unshare is not allowed here; running without the read-only namespace" >&2
    "${fuzz[@]}" || status=$?
fi

if ((status != 0)); then
    mkdir -p build/fuzz/artifacts
    cp -r "$WORK/artifacts/." build/fuzz/artifacts/
    echo "fuzz: failed; inputs kept in build/fuzz/artifacts/" >&2
fi
exit "$status"
