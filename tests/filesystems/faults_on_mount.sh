#!/usr/bin/env bash
# One conversion on a real FUSE mount with a fault that only a real server shows, made exact by
# the preloaded library of the desktop tests: on the FAT image (fusefat), the server is killed as
# the card is renamed onto its placeholder; on bindfs, another program touches the Psemu path as
# the link is made, which the link answers as done. Either way the message names what may be left
# at the Psemu path and never says the card was not touched; and what is stored is looked at
# where the server keeps it (the image mounted again, bindfs's own folder): the card is there, at
# its VGS name or at both names, and nothing else is there but the placeholder that was named.
# Usage: faults_on_mount.sh KIND CONVERT_CARD PRELOAD_LIBRARY   (KIND: fat or bindfs)
set -uo pipefail
shopt -s extglob
KIND=$1
CONVERT=$(realpath "$2")
PRELOAD=$(realpath "$3")
HERE=$(dirname "$(realpath "$0")")
source "$HERE/mounts.sh"

missing=$(missing_tools "$KIND")
[[ -z "$missing" ]] || { echo "skipped: $KIND needs $missing" >&2; exit 77; }

mounts_scratch "tarvelo-faults-$KIND" || exit 1
fail() { echo "FAIL: $KIND: $*" >&2; exit 1; }

mount_kind "$KIND" || exit 1
DIR=$MOUNT_CASES/cards
FROM=$DIR/card.mem
TO=$DIR/card.mcr
mkdir "$DIR" && printf 'VGS card bytes\n' >"$FROM" || fail "cannot put the card on the mount"
runtime=$(ldd "$CONVERT" | awk '/libasan\.so/ { print $3; exit }')

STATUS=0
case "$KIND" in
    fat)
        MESSAGE=$(env TARVELO_FAKE_FS="$DIR" TARVELO_FAKE_FS_KILL_AT_RENAME="${MOUNT_DAEMONS[-1]}" \
            LD_PRELOAD="${runtime:+$runtime:}$PRELOAD" "$CONVERT" "$FROM" "$TO" 2>&1 >/dev/null) \
            || STATUS=$?
        wanted="\"$FROM\" could not be moved to \"$TO\": Transport endpoint is not connected. This \
volume cannot rename without the risk of replacing, so the card was being moved in steps, and \
renaming it onto the empty placeholder made at \"$TO\" failed: Transport endpoint is not \
connected. The volume did not answer whether the empty placeholder made at \"$TO\" on the way is \
still there, so it may be. The card is at \"$FROM\", or at \"$TO\" if the volume made the rename \
before it stopped answering."
        # The ended mount goes, and the image is mounted again to be looked at.
        unmount_kind
        mount_kind fat ro || exit 1
        STORED=$DIR
        ;;
    bindfs)
        MESSAGE=$(env TARVELO_FAKE_FS="$DIR" TARVELO_FAKE_FS_TOUCH_AT_LINK=1 \
            LD_PRELOAD="${runtime:+$runtime:}$PRELOAD" "$CONVERT" "$FROM" "$TO" 2>&1 >/dev/null) \
            || STATUS=$?
        wanted="Something already exists at \"$TO\". This volume cannot rename without the risk of \
replacing, so the card was being moved in steps, and giving the card the second name \"$TO\" was \
answered as done, but what the volume showed there afterwards was not the card. The card is still \
at \"$FROM\". \"$TO\" may be a second name of it made on the way, or another program's file: \
nothing the volume shows tells them apart, so it was left as it is."
        STORED=$MOUNT_BACKING/cards
        ;;
    *) fail "no fault is made on $KIND" ;;
esac

((STATUS == 1)) || fail "the conversion ended with status $STATUS: $MESSAGE"
[[ "$MESSAGE" == "$wanted" ]] || fail "the message was: $MESSAGE"$'\n'"not: $wanted"
[[ "$MESSAGE" != *"The card was not touched"* ]] || fail "the message says the card was not touched"
[[ $(cat "$STORED/card.mem" 2>/dev/null) == 'VGS card bytes' ]] \
    || fail "the card is not at its VGS name where it is stored: $(ls -A "$STORED")"
listing=$(ls -A "$STORED" | tr '\n' ' ')
case "$KIND" in
    fat)
        # Where fusefat wrote the placeholder out before it was killed, it is there, empty.
        [[ "$listing" == "card.mem " || ("$listing" == "card.mcr card.mem " && ! -s "$STORED/card.mcr") ]] \
            || fail "the image holds: $listing"
        ;;
    bindfs)
        [[ "$listing" == "card.mcr card.mem " \
            && $(stat -c %i "$STORED/card.mem") == $(stat -c %i "$STORED/card.mcr") ]] \
            || fail "bindfs's folder does not hold the card at both names: $listing"
        ;;
esac
echo "result: $KIND | stored: $listing| message names $TO"
