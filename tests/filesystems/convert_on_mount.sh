#!/usr/bin/env bash
# Converts cards on a real FUSE mount of one kind (see mounts.sh), none of which can rename
# without replacing, so every conversion takes the fallback: the plain move, something already
# at the Psemu path (a file, a folder, a symlink where the file system has them), a name that
# differs only in case where names ignore case, a read-only mount, and another program that
# saves a look-alike of the card (its size, mode and time) at the Psemu path while the fallback
# is between its look and its link or its placeholder (held there by strace's delay). After each
# case the whole folder is compared: the card's bytes are there exactly once, nothing was
# replaced, and nothing else is there that the message does not name.
# Prints one "result:" line per case. Ends with 77 (a skip) when a tool is missing.
# Usage: convert_on_mount.sh KIND CONVERT_CARD   (KIND: one of MOUNT_KINDS in mounts.sh)
set -uo pipefail
# The expected messages are patterns, some with a choice of two endings.
shopt -s extglob
KIND=$1
CONVERT=$(realpath "$2")
HERE=$(dirname "$(realpath "$0")")
source "$HERE/mounts.sh"

missing=$(missing_tools "$KIND")
[[ -z "$missing" ]] || { echo "skipped: $KIND needs $missing" >&2; exit 77; }
command -v strace >/dev/null || { echo "skipped: strace is not installed" >&2; exit 77; }

SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-fs-$KIND.XXXXXX")
cleanup() {
    mounts_cleanup
    # Never into a mount that could not be taken down.
    rm -rf --one-file-system "$SCRATCH"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
mounts_init "$SCRATCH"
FAILED=0
fail() { echo "FAIL: $KIND: $*" >&2; FAILED=1; }

head -c 131072 /dev/urandom >"$SCRATCH/card"
CARD=$(sha256sum <"$SCRATCH/card" | cut -c1-16)

# Every entry below a folder, with a file's hash (the card's as "CARD") or a symlink's target.
snapshot() {
    local name type
    (cd "$1" && find . -mindepth 1 -printf '%P\t%y\n' | LC_ALL=C sort) \
        | while IFS=$'\t' read -r name type; do
            case "$type" in
                f) local hash
                   hash=$(sha256sum <"$1/$name" | cut -c1-16)
                   echo "$name file ${hash/#$CARD/CARD}" ;;
                l) echo "$name symlink $(readlink "$1/$name")" ;;
                *) echo "$name $type" ;;
            esac
        done
}

# A new folder for a case, with the card at card.mem; sets DIR, FROM and TO.
new_case() {
    mountpoint -q "$MOUNT" || { fail "$MOUNT is not mounted"; return 1; }
    DIR=$MOUNT/$1
    FROM=$DIR/card.mem
    TO=$DIR/${2:-card.mcr}
    mkdir "$DIR" && cp "$SCRATCH/card" "$FROM"
}

# Runs one conversion (under the given command, if any); sets STATUS and MESSAGE.
convert() {
    STATUS=0
    MESSAGE=$("$@" "$CONVERT" "$FROM" "$TO" 2>&1 >/dev/null) || STATUS=$?
}

# What a case ended in, for the table: moved, refused, refused naming what it left, or lost.
outcome() {
    local after=$1
    if ! grep -q " file CARD$" <<<"$after"; then
        echo "card lost"
    elif ((STATUS == 0)); then
        echo "moved"
    elif [[ "$MESSAGE" == *"may be a second name"* ]]; then
        echo "refused, naming a possible second name"
    elif [[ "$MESSAGE" == *"read-only"* ]]; then
        echo "refused: read-only"
    elif [[ "$MESSAGE" == "Something already exists at"* ]]; then
        echo "refused: exists"
    else
        echo "refused: ${MESSAGE:0:60}"
    fi
}

# Checks a case: the status, how the message starts, and the folder against what it should hold.
check() { # CASE WANTED_STATUS MESSAGE_PATTERN EXPECTED_SNAPSHOT
    local name=$1 after
    after=$(snapshot "$DIR")
    echo "result: $KIND | $name | $(outcome "$after")"
    ((STATUS == $2)) || fail "$name: status $STATUS, not $2: $MESSAGE"
    # shellcheck disable=SC2053
    [[ "$MESSAGE" == $3 ]] || fail "$name: the message was: $MESSAGE"
    [[ "$after" == "$4" ]] || fail "$name: the folder holds:"$'\n'"$after"$'\n'"not:"$'\n'"$4"
}

exists_case() { # NAME SETUP...: something made at the Psemu path first is left as it was
    local name=$1
    shift
    new_case "$name" || return
    (cd "$DIR" && "$@") || { fail "$name: cannot set up: $*"; return; }
    local before
    before=$(snapshot "$DIR")
    convert
    check "$name" 1 "Something already exists at \"$TO\"."* "$before"
}

# A look-alike of the card waits beside it, and is renamed onto the Psemu path as soon as the
# fallback, delayed by strace, enters CALL (linkat or openat) on that path.
racer_case() { # NAME CALL MESSAGE ({from} and {to} in it stand for the two paths)
    local name=$1 call=$2 message=$3 log=$SCRATCH/strace-$1.log
    new_case "$name" || return
    message=${message//\{from\}/$FROM}
    message=${message//\{to\}/$TO}
    head -c 131072 /dev/urandom >"$DIR/racer.tmp"
    # A FUSE daemon may write the data back, and so stamp the file anew, after the writer has
    # closed it: the look-alike is only one once its time stays the card's.
    local tries
    for ((tries = 0; tries < 40; tries++)); do
        sync "$DIR/racer.tmp"
        touch -r "$FROM" "$DIR/racer.tmp"
        chmod --reference="$FROM" "$DIR/racer.tmp" 2>/dev/null
        [[ $(stat -c %y:%a "$DIR/racer.tmp") == $(stat -c %y:%a "$FROM") ]] && break
        sleep 0.1
    done
    ((tries < 40)) || { fail "$name: the look-alike does not keep the card's time"; return; }
    local racer
    racer=$(sha256sum <"$DIR/racer.tmp" | cut -c1-16)
    STATUS=0
    # LeakSanitizer cannot work under ptrace.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" strace -qq -o "$log" -P "$TO" -e trace=statx,linkat,openat \
        -e "inject=$call:delay_enter=3000000" "$CONVERT" "$FROM" "$TO" 2>"$SCRATCH/message" \
        >/dev/null &
    local pid=$!
    for ((tries = 0; tries < 400; tries++)); do
        grep -q "^$call(" "$log" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.025
    done
    grep -q "^$call(" "$log" 2>/dev/null || fail "$name: the fallback never entered $call"
    mv -f "$DIR/racer.tmp" "$TO"
    # strace ends the call's line once the call has been made: the save has to come first.
    grep -q "^$call(.*) = " "$log" && fail "$name: the racer saved only after $call"
    wait "$pid" || STATUS=$?
    MESSAGE=$(<"$SCRATCH/message")
    # The card stays; the racer's file is the only thing at the Psemu path, which the message
    # names.
    check "$name" 1 "$message" "card.mcr file $racer"$'\n'"card.mem file CARD"
}

mount_kind "$KIND" || exit 1

new_case plain && convert && check plain 0 "" "card.mcr file CARD"
exists_case exists-file sh -c 'printf other >card.mcr'
exists_case exists-folder mkdir card.mcr
if [[ "$KIND" != fat ]]; then
    exists_case exists-symlink ln -s nowhere card.mcr
else
    echo "result: $KIND | exists-symlink | n/a: no symlinks"
fi
if [[ "$KIND" == fat || "$KIND" == lowntfs ]]; then
    # Names that ignore case: another file's name in other letters, and the card's own.
    exists_case case-only-other sh -c 'printf other >CARD.MCR'
    new_case case-only-own CARD.MEM && convert \
        && check case-only-own 1 "Both paths name the card itself: \"$FROM\" and \"$TO\" are one file."* \
            "card.mem file CARD"
else
    echo "result: $KIND | case-only | n/a: names keep case"
fi

# FUSE keeps no inode numbers the fallback could rely on, and these do not count links for it to
# see: the name cannot be told apart from a second name of the card, and the message says so.
# Where the look-alike's time comes out other than the card's after all (fusefat may stamp it
# again), the name is told apart from the card, and the card was not touched: that is safe too.
racer_case racer-at-link linkat "Something already exists at \"{to}\". This volume cannot rename \
without the risk of replacing, so the card was being moved in steps, and giving the card the \
second name \"{to}\" failed: File exists. @(The card is still at \"{from}\". \"{to}\" may be a \
second name of it made on the way, or another program's file: nothing the volume shows tells \
them apart, so it was left as it is.|The card was not touched.)"
# Without hard links, the fallback claims the name with a placeholder.
if [[ "$KIND" == fat ]]; then
    racer_case racer-at-create openat "Something already exists at \"{to}\". This volume cannot \
rename without the risk of replacing, so the card was being moved in steps, and creating an empty \
placeholder at \"{to}\" failed: File exists. The card was not touched."
fi

# Read-only: the card was put there while the mount could still be written.
new_case read-only || exit 1
before=$(snapshot "$DIR")
unmount_kind || fail "cannot unmount"
mount_kind "$KIND" ro || exit 1
convert
check read-only 1 *"because the volume is read-only."* "$before"

exit "$FAILED"
