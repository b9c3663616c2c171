#!/usr/bin/env bash
# One conversion by convert_card (ConvertCard in a process of its own) on a file system that cannot rename without
# replacing (faked by a preloaded library): with lost replies it leaves the card at exactly the
# Psemu path, and since an unlink that answers "No such file" is also what another conversion of
# the same card at the same time leaves, it claims no success but says where the card is; when
# no name can be removed, it fails, and its message names the
# second name it had to leave behind; on a full volume and after a touch of the new name as it
# is linked, the message says what is true and what is left.
# Usage: convert_with_faults.sh CONVERT_ONCE PRELOAD_LIBRARY
set -euo pipefail
CONVERT=$(realpath "$1")
PRELOAD=$(realpath "$2")
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-faults.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A sanitizer build's runtime must come first among the preloaded libraries.
runtime=$(ldd "$CONVERT" | awk '/libasan\.so/ { print $3; exit }')
export TARVELO_FAKE_FS="$(realpath "$SCRATCH")/cards"

# Runs one conversion in a fresh card folder with the given fault settings; sets STATUS and
# ERRORS.
convert() {
    rm -rf "$TARVELO_FAKE_FS"
    mkdir "$TARVELO_FAKE_FS"
    printf 'VGS card bytes\n' >"$TARVELO_FAKE_FS/old.mem"
    STATUS=0
    ERRORS=$(env "$@" LD_PRELOAD="${runtime:+$runtime:}$PRELOAD" \
        "$CONVERT" "$TARVELO_FAKE_FS/old.mem" "$TARVELO_FAKE_FS/new.mcr" 2>&1 >/dev/null) \
        || STATUS=$?
}

convert TARVELO_FAKE_FS_LOST_REPLIES=1
((STATUS == 1)) || fail "with lost replies the conversion ended with status $STATUS"
[[ "$ERRORS" == *"The card is at \"$TARVELO_FAKE_FS/new.mcr\" now all the same"* ]] \
    || fail "with lost replies the message was: $ERRORS"
[[ $(ls -A "$TARVELO_FAKE_FS") == "new.mcr" && $(stat -c %h "$TARVELO_FAKE_FS/new.mcr") == 1 ]] \
    || fail "with lost replies the folder holds: $(ls -A "$TARVELO_FAKE_FS")"
[[ $(cat "$TARVELO_FAKE_FS/new.mcr") == 'VGS card bytes' ]] || fail "the card's contents changed"

convert TARVELO_FAKE_FS_REFUSE_UNLINK=1
((STATUS == 1)) || fail "with no name removable the conversion ended with status $STATUS"
old="$TARVELO_FAKE_FS/old.mem" new="$TARVELO_FAKE_FS/new.mcr"
expected="Access is denied: \"$old\" cannot be moved to \"$new\". This volume cannot rename \
without the risk of replacing, so the card was being moved in steps, and removing its old name \
\"$old\" after it had been given the new one failed: Permission denied. The card is still \
at \"$old\", but the second name \"$new\" that it was given on the way could not be removed again."
[[ "$ERRORS" == "$expected" ]] || fail "the message was: $ERRORS"$'\n'"expected: $expected"
[[ $(stat -c %i "$old") == $(stat -c %i "$new") && $(cat "$old") == 'VGS card bytes' ]] \
    || fail "the card is not at both names"

# A full FAT volume refuses the placeholder with EPERM: the volume is called full, and the
# system's own answer is quoted as it was.
convert TARVELO_FAKE_FS_FULL=1
expected="\"$old\" cannot be moved to \"$new\", because the volume is full. This volume cannot \
rename without the risk of replacing, so the card was being moved in steps, and creating an \
empty placeholder at \"$new\" failed: Operation not permitted. The card was not touched."
((STATUS == 1)) && [[ "$ERRORS" == "$expected" ]] \
    || fail "on a full volume the message was: $ERRORS"$'\n'"expected: $expected"
[[ $(ls -A "$TARVELO_FAKE_FS") == "old.mem" ]] \
    || fail "a full volume holds: $(ls -A "$TARVELO_FAKE_FS")"

# A touch of the new name as the link is made, on a FUSE volume (bindfs, ntfs-3g): the link
# answered success, the card has both names, and the message names the second one.
convert TARVELO_FAKE_FS_TOUCH_AT_LINK=1
expected="Something already exists at \"$new\". This volume cannot rename without the risk of \
replacing, so the card was being moved in steps, and giving the card the second name \"$new\" \
was answered as done, but what the volume showed there afterwards was not the card. The card is \
still at \"$old\". \"$new\" may be a second name of it made on the way, or another program's \
file: nothing the volume shows tells them apart, so it was left as it is."
((STATUS == 1)) && [[ "$ERRORS" == "$expected" ]] \
    || fail "after a touch at the link the message was: $ERRORS"$'\n'"expected: $expected"
[[ $(stat -c %i "$old") == $(stat -c %i "$new") ]] \
    || fail "after a touch the card has not both names"
