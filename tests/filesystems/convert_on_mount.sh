#!/usr/bin/env bash
# Converts cards on a real FUSE mount of one kind (see mounts.sh), none of which can rename
# without replacing, so every conversion takes the fallback: the plain move, something already
# at the Psemu path (a file, a folder, a symlink where the file system has them), a name that
# differs only in case where names ignore case, a read-only mount, and another program that
# saves a look-alike of the card (its size, mode and time) at the Psemu path while the fallback
# is between its look and its link or its placeholder (held there by strace's delay); on the
# network and cloud mounts, ten cards in a row, whose uploads could race the rename. After each
# case the whole folder is compared, on the mount and, where the mount has one, in its server's
# own folder once the server has settled: the card's bytes are there exactly once, nothing was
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

mounts_scratch "tarvelo-fs-$KIND" || exit 1
FAILED=0
fail() { echo "FAIL: $KIND: $*" >&2; FAILED=1; }

head -c 131072 /dev/urandom >"$SCRATCH/card"
CARD=$(sha256sum <"$SCRATCH/card" | cut -c1-16)

# Each entry below a folder and its type. davfs2 answers a listing with EINVAL: there the names
# are those its server stores, and the case's two, which the mount may hold before its upload
# has reached the server.
entries() { # FOLDER
    if [[ $KIND != davfs2 || "$1" == "$BACKING" ]]; then
        (cd "$1" && find . -mindepth 1 -printf '%P\t%y\n')
        return
    fi
    local name
    { (cd "$BACKING" && find . -mindepth 1 -printf '%P\n'); printf '%s\n' "${FROM##*/}" "${TO##*/}"; } \
        | LC_ALL=C sort -u | while IFS= read -r name; do
        case "$(stat -c %F "$1/$name" 2>/dev/null)" in
            directory) printf '%s\td\n' "$name" ;;
            "") ;;
            *) printf '%s\tf\n' "$name" ;;
        esac
    done
}

# Every entry below a folder, with a file's hash (the card's as "CARD") or a symlink's target.
snapshot() {
    local name type
    entries "$1" | LC_ALL=C sort \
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

# A new folder for a case, with the card at card.mem; sets DIR, BACKING (the folder in the
# server's store, or empty), FROM and TO.
new_case() {
    mountpoint -q "$MOUNT" || { fail "$MOUNT is not mounted"; return 1; }
    DIR=$MOUNT_CASES/$1
    BACKING=${MOUNT_BACKING:+$MOUNT_BACKING/$1}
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

# The server's folder once it holds EXPECTED, or as it is after 15 s: rclone's cache mode
# uploads a file some seconds after it was closed.
settled_backing() { # EXPECTED
    local tries stored
    for ((tries = 0; tries < 60; tries++)); do
        stored=$(snapshot "$BACKING")
        [[ "$stored" == "$1" ]] && break
        sleep 0.25
    done
    echo "$stored"
}

# Checks a case: the status, how the message starts, and the folder against what it should hold,
# on the mount and in the server's store.
check() { # CASE WANTED_STATUS MESSAGE_PATTERN EXPECTED_SNAPSHOT
    local name=$1 after stored
    after=$(snapshot "$DIR")
    [[ -z "$BACKING" ]] || stored=$(settled_backing "$4")
    echo "result: $KIND | $name | $(outcome "$after")${BACKING:+ | stored: $(outcome "$stored")}"
    ((STATUS == $2)) || fail "$name: status $STATUS, not $2: $MESSAGE"
    # shellcheck disable=SC2053
    [[ "$MESSAGE" == $3 ]] || fail "$name: the message was: $MESSAGE"
    [[ "$after" == "$4" ]] || fail "$name: the folder holds:"$'\n'"$after"$'\n'"not:"$'\n'"$4"
    [[ -z "$BACKING" || "$stored" == "$4" ]] \
        || fail "$name: the server's folder holds:"$'\n'"$stored"$'\n'"not:"$'\n'"$4"
}

exists_case() { # NAME SETUP...: something made at the Psemu path first is left as it was
    local name=$1
    shift
    new_case "$name" || return
    (cd "$DIR" && "$@") || { fail "$name: cannot set up: $*"; return; }
    local before
    before=$(snapshot "$DIR")
    [[ -z "$BACKING" ]] || settled_backing "$before" >/dev/null
    convert
    check "$name" 1 "${MESSAGE_PATTERN:-Something already exists at \"$TO\".*}" "$before"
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
# The kinds behind a network or cloud server, whose store is checked too.
NETWORK=false
[[ -z "$MOUNT_BACKING" || $KIND == bindfs || $KIND == sshfs ]] || NETWORK=true

new_case plain && convert && check plain 0 "" "card.mcr file CARD"
if $NETWORK; then
    # Ten cards in a row, each converted as soon as it is written.
    new_case in-a-row && rm "$FROM" || exit 1
    expected=
    for ((i = 0; i < 10; i++)); do
        cp "$SCRATCH/card" "$DIR/card$i.mem"
        "$CONVERT" "$DIR/card$i.mem" "$DIR/card$i.mcr" 2>>"$SCRATCH/in-a-row.log" \
            || fail "in-a-row: card$i: $(tail -1 "$SCRATCH/in-a-row.log")"
        expected+="${expected:+$'\n'}card$i.mcr file CARD"
    done
    STATUS=0 MESSAGE=
    check in-a-row 0 "" "$expected"
fi
exists_case exists-file sh -c 'printf other >card.mcr'
exists_case exists-folder mkdir card.mcr
case "$KIND" in
    fat | rclone* | smbnetfs | davfs2) echo "result: $KIND | exists-symlink | n/a: no symlinks" ;;
    *) exists_case exists-symlink ln -s nowhere card.mcr ;;
esac
if [[ "$KIND" == rclone-smb || "$KIND" == smbnetfs ]]; then
    # The server ignores case. smbnetfs's client asks it, and so sees the other spelling; rclone's
    # does not, and the folder's listing is what tells.
    at='*/case-only-other'
    folded="Something already exists at \"$at/card.mcr\".*|The card cannot be moved to \"$at/card.mcr\": its folder holds \"$at/CARD.MCR\", a name that differs from it only in case*"
    MESSAGE_PATTERN="@($folded)" exists_case case-only-other sh -c 'printf other >CARD.MCR'
    new_case case-only-own CARD.MEM && convert \
        && check case-only-own 1 "@(Both paths name the card itself*|Something already exists at \"$TO\".*|The card cannot be moved to \"$TO\": its folder holds \"$FROM\", a name that differs from it only in case*)" \
            "card.mem file CARD"
elif [[ "$KIND" == fat || "$KIND" == lowntfs ]]; then
    # Names that ignore case: another file's name in other letters, and the card's own.
    exists_case case-only-other sh -c 'printf other >CARD.MCR'
    new_case case-only-own CARD.MEM && convert \
        && check case-only-own 1 "Both paths name the card itself: \"$FROM\" and \"$TO\" are one file."* \
            "card.mem file CARD"
else
    echo "result: $KIND | case-only | n/a: names keep case"
fi

# fusefat on libfuse 2 (Debian 12) answers a plain rename to a name it cannot store with EPERM
# after it has removed the old name, and so loses the card: the fallback renames only onto a
# placeholder made at that very name, which that volume refuses to create. fusefat on libfuse 3
# (Debian 13) stores such a name as a long name: there the card takes it.
stores_name() { # NAME: whether a file of that name made on the volume is listed by it
    local probe=$MOUNT_CASES/name-probe listed=false
    mkdir "$probe"
    if (: >"$probe/$1") 2>/dev/null && [[ $(ls -A "$probe") == "$1" ]]; then listed=true; fi
    rm -f "$probe/$1"
    rmdir "$probe"
    $listed
}
if [[ "$KIND" == fat ]]; then
    if stores_name カード.mcr; then
        new_case name-not-storable カード.mcr && convert \
            && check name-not-storable 0 "" "カード.mcr file CARD"
    else
        new_case name-not-storable カード.mcr && convert \
            && check name-not-storable 1 "The card cannot be moved to \"$TO\": this volume cannot store the name \"カード.mcr\"*The card was not touched." \
                "card.mem file CARD"
    fi
fi

# FUSE keeps no inode numbers the fallback could rely on, and these do not count links for it to
# see: the name cannot be told apart from a second name of the card, and the message says so.
# Where the look-alike's time comes out other than the card's after all (fusefat may stamp it
# again), the name is told apart from the card, and the card was not touched: that is safe too.
if $NETWORK; then
    echo "result: $KIND | racers | n/a: the delayed calls are timed for local volumes"
else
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
fi

# Read-only: the card was put there while the mount could still be written. (smbnetfs's smbd
# lives and ends with its namespace, which is not mounted again.)
if [[ $KIND == smbnetfs ]]; then
    echo "result: $KIND | read-only | n/a: not mounted again"
    exit "$FAILED"
fi
new_case read-only || exit 1
[[ -z "$BACKING" ]] || settled_backing "card.mem file CARD" >/dev/null
before=$(snapshot "$DIR")
unmount_kind || fail "cannot unmount"
mount_kind "$KIND" ro || exit 1
convert
check read-only 1 *"because the volume is read-only."* "$before"

exit "$FAILED"
