#!/usr/bin/env bash
# Builds the conversion fuzzer (preset `fuzz`, clang) and runs it for a bounded time over the
# seed corpus in fuzz/corpus. New inputs it finds go to a scratch folder, not into the repo; a
# failing input is kept in build/fuzz/artifacts/.
# Where the system allows it, the fuzzer runs in a private mount namespace in which every mount
# is read-only except its own work folder.
# It runs twice: in an ordinary folder, and on bindfs, whose rename cannot refuse to replace, so
# that the conversion's fallback is fuzzed too.
# Usage: scripts/fuzz.sh [SECONDS]   (each run; default 30)
set -euo pipefail
cd "$(dirname "$0")/.."

confine() { # work-folder: called inside the new mount namespace
    local work=$1 target
    mount --make-rprivate /
    mount --rbind "$work" "$work"
    while read -r target; do
        target=$(printf '%b' "$target") # findmnt escapes blanks as \x20
        [[ "$target" == "$work" || "$target" == "$work"/* ]] && continue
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
FALLBACK_MOUNT=""
cleanup() {
    [[ -n "$FALLBACK_MOUNT" ]] && { fusermount3 -u "$FALLBACK_MOUNT" 2>/dev/null || umount "$FALLBACK_MOUNT"; }
    rm -rf "$WORK"
}
trap cleanup EXIT
mkdir "$WORK/found" "$WORK/artifacts"

unshare_options=(-m)
[[ $(id -u) -eq 0 ]] || unshare_options+=(--map-root-user)
confinable=0
if unshare "${unshare_options[@]}" true 2>/dev/null; then
    confinable=1
else
    echo "fuzz: unshare is not allowed here; running without the read-only namespace" >&2
fi

status=0
run_round() { # title scratch-parent
    echo "fuzz: $1, ${RUN_SECONDS} s"
    local fuzz=(env TARVELO_FUZZ_DIR="$2" "$FUZZER" -max_total_time="$RUN_SECONDS" -timeout=10
        -max_len=128 -print_final_stats=1 -artifact_prefix="$WORK/artifacts/" "$WORK/found" "$SEEDS")
    local result=0
    if ((confinable)); then
        unshare "${unshare_options[@]}" bash "$0" --confined "$WORK" "${fuzz[@]}" || result=$?
        if ((result == 3)); then
            echo "fuzz: running without the read-only namespace" >&2
            result=0
            "${fuzz[@]}" || result=$?
        fi
    else
        "${fuzz[@]}" || result=$?
    fi
    ((result == 0)) || status=$result
}

mkdir "$WORK/ordinary"
run_round "on $(stat -f -c %T "$WORK/ordinary")" "$WORK/ordinary"

# bindfs cannot rename without replacing, so there the conversion takes its fallback path.
mkdir "$WORK/fallback-source" "$WORK/fallback"
if ((status == 0)) && command -v bindfs >/dev/null && bindfs "$WORK/fallback-source" "$WORK/fallback" 2>/dev/null; then
    FALLBACK_MOUNT="$WORK/fallback"
    run_round "on bindfs (no RENAME_NOREPLACE)" "$WORK/fallback"
else
    ((status != 0)) || echo "fuzz: bindfs is not available; the fallback path is not fuzzed" >&2
fi

if ((status != 0)); then
    mkdir -p build/fuzz/artifacts
    cp -r "$WORK/artifacts/." build/fuzz/artifacts/
    echo "fuzz: failed; inputs kept in build/fuzz/artifacts/" >&2
fi
exit "$status"
