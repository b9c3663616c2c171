#!/usr/bin/env bash
# Times one conversion on each FUSE mount of the file-system tests (tests/filesystems/mounts.sh)
# and in the temporary folder, as a Markdown table: the median of RUNS conversions (default 15),
# each of a fresh 128 KiB card, timed inside the program (bench_convert_once), with the system
# calls one of them makes.
# Usage: bench/filesystems.sh BENCH_CONVERT_ONCE
set -uo pipefail
CONVERT=$(realpath "${1:?usage: $0 BENCH_CONVERT_ONCE}")
RUNS=${RUNS:-15}
source "$(dirname "$(realpath "$0")")/../tests/filesystems/mounts.sh"
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-bench-fs.XXXXXX")
trap 'mounts_cleanup; rm -rf --one-file-system "$SCRATCH"' EXIT

# The median of RUNS conversions in FOLDER, and the calls of one more under strace.
measure() { # LABEL FOLDER
    local folder=$2 times=() i
    for ((i = 0; i < RUNS; i++)); do
        head -c 131072 /dev/urandom >"$folder/card$i.mem"
        times+=("$("$CONVERT" "$folder/card$i.mem" "$folder/card$i.mcr" 2>/dev/null)")
    done
    local median
    median=$(printf '%s\n' "${times[@]#convert_us=}" | sort -g | awk '{ v[NR] = $1 }
        END { if (NR == 0 || v[1] == "") print "failed"; else printf "%.0f", v[int((NR + 1) / 2)] }')
    head -c 131072 /dev/urandom >"$folder/traced.mem"
    strace -o "$SCRATCH/trace" "$CONVERT" "$folder/traced.mem" "$folder/traced.mcr" >/dev/null 2>&1
    local calls
    calls=$(awk '/"convert: begin/ { on = 1; next } /"convert: end/ { on = 0 } on' "$SCRATCH/trace" \
        | sed 's/(.*//' | paste -sd' ')
    printf '| %s | %s us | %s |\n' "$1" "$median" "$calls"
}

echo "| file system | Convert (median of $RUNS) | system calls of one |"
echo "|---|---|---|"
mkdir "$SCRATCH/local"
measure "$(stat -f -c %T "$SCRATCH") (the temporary folder)" "$SCRATCH/local"
for kind in "${MOUNT_KINDS[@]}"; do
    missing=$(missing_tools "$kind")
    if [[ -n "$missing" ]]; then
        echo "| $kind | not measured: $missing missing | |"
        continue
    fi
    mounts_init "$SCRATCH/$kind"
    if mount_kind "$kind"; then
        measure "$kind" "$MOUNT_CASES"
        unmount_kind
    else
        echo "| $kind | could not be mounted | |"
    fi
done
