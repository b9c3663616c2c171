#!/usr/bin/env bash
# Converts ROUNDS cards (default 300) on each network and cloud mount of the file-system tests
# (tests/filesystems/mounts.sh: rclone with its default options and with --vfs-cache-mode
# writes, Samba through rclone's smb backend and through smbnetfs, davfs2), each card written
# through the mount right before it is converted, and then counts, in the server's own folder
# once it has settled, what became of each: moved, or refused with the card left as it was. Every
# tenth round something is at the Psemu path already, which must be left as it was; every tenth
# round, five later, two conversions of the same card run at once, of which at most one may show
# success. Prints a Markdown table; exits 1 if any card was lost, emptied or left at both names,
# another file was replaced, or two conversions both showed success.
# Usage: bench/network_soak.sh CONVERT_CARD   (KINDS overrides the mounts, ROUNDS the count)
set -uo pipefail
CONVERT=$(realpath "${1:?usage: $0 CONVERT_CARD}")
ROUNDS=${ROUNDS:-300}
source "$(dirname "$(realpath "$0")")/../tests/filesystems/mounts.sh"
read -r -a KINDS <<<"${KINDS:-rclone rclone-writes rclone-smb smbnetfs davfs2}"
mounts_scratch tarvelo-soak || exit 1
BAD=0

hash_of() { [[ -f "$1" ]] && sha256sum <"$1" | cut -c1-16; }

# The server's folder stops changing once rclone's cache has uploaded what it holds (some
# seconds after a file is closed): waits until two looks a second apart agree, for at most 60 s.
settle() { # FOLDER
    local before= now tries
    for ((tries = 0; tries < 60; tries++)); do
        now=$(cd "$1" && find . -printf '%P %s %T@\n' | sort | sha256sum)
        [[ "$now" == "$before" ]] && return
        before=$now
        sleep 1
    done
}

soak() { # KIND
    local kind=$1 dir=$MOUNT_CASES/soak stored=$MOUNT_BACKING/soak i
    local moved=0 refused=0 lost=0 emptied=0 both=0 replaced=0 doubles=0 shown=0
    local -a card other
    mkdir "$dir" || return 1
    for ((i = 0; i < ROUNDS; i++)); do
        head -c 131072 /dev/urandom >"$dir/card$i.mem"
        card[i]=$(hash_of "$dir/card$i.mem")
        if ((i % 10 == 0)); then
            printf 'another file %s\n' "$i" >"$dir/card$i.mcr"
            other[i]=$(hash_of "$dir/card$i.mcr")
        fi
        if ((i % 10 == 5)); then
            local successes=0 first second
            "$CONVERT" "$dir/card$i.mem" "$dir/card$i.mcr" 2>/dev/null &
            first=$!
            "$CONVERT" "$dir/card$i.mem" "$dir/card$i.mcr" 2>/dev/null &
            second=$!
            wait "$first" && ((successes++))
            wait "$second" && ((successes++))
            ((successes > 1)) && ((doubles++))
            ((successes > 0)) && ((shown++))
        else
            "$CONVERT" "$dir/card$i.mem" "$dir/card$i.mcr" 2>/dev/null && ((shown++))
        fi
    done
    settle "$stored"
    for ((i = 0; i < ROUNDS; i++)); do
        local at_mem at_mcr
        at_mem=$(hash_of "$stored/card$i.mem")
        at_mcr=$(hash_of "$stored/card$i.mcr")
        if [[ -n ${other[i]:-} ]]; then
            [[ $at_mcr == "${other[i]}" ]] || ((replaced++))
            at_mcr=
        fi
        if [[ $at_mem == "${card[i]}" && $at_mcr == "${card[i]}" ]]; then
            ((both++))
        elif [[ $at_mcr == "${card[i]}" ]]; then
            ((moved++))
        elif [[ $at_mem == "${card[i]}" ]]; then
            ((refused++))
        else
            ((lost++))
            [[ -f "$stored/card$i.mem" && ! -s "$stored/card$i.mem" ]] && ((emptied++))
            [[ -z ${other[i]:-} && -f "$stored/card$i.mcr" && ! -s "$stored/card$i.mcr" ]] \
                && ((emptied++))
        fi
    done
    printf '| %s | %d | %d | %d | %d | %d | %d | %d | %d | %d |\n' "$kind" "$ROUNDS" "$shown" \
        "$moved" "$refused" "$lost" "$emptied" "$both" "$replaced" "$doubles"
    ((lost + emptied + both + replaced + doubles == 0)) || BAD=1
}

echo "| mount | cards | success shown | moved | left as it was | lost | emptied | at both names | other file replaced | two successes at once |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for kind in "${KINDS[@]}"; do
    missing=$(missing_tools "$kind")
    if [[ -n "$missing" ]]; then
        echo "| $kind | not run: $missing missing | | | | | | | | |"
        BAD=1
        continue
    fi
    mounts_init "$SCRATCH/$kind"
    if mount_kind "$kind"; then
        soak "$kind" || { echo "| $kind | failed to start | | | | | | | | |"; BAD=1; }
        unmount_kind
    else
        echo "| $kind | could not be mounted | | | | | | | | |"
        BAD=1
    fi
done
exit "$BAD"
