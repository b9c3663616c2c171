#!/usr/bin/env bash
# Under strace, Convert makes exactly one rename call, with exactly the typed paths, and the
# program never opens either card file: the conversion is a rename and nothing else.
source "$(dirname "$0")/desktop.sh"

strace -f -o /dev/null true 2>/dev/null || skip "strace cannot trace here (no ptrace?)"

mkdir "$SCRATCH/cards"
printf 'VGS card bytes\n' >"$SCRATCH/cards/old card.mem"
vgs_path="$SCRATCH/cards/old card.mem"
psemu_path="cards/new card.mcr" # relative to the program's current folder
TRACE="$SCRATCH/trace"

start_desktop
# LeakSanitizer cannot work under ptrace; the other tests look for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
start_tarvelo_under strace -f -qq -s 4096 -e trace=%file -o "$TRACE"
W=$(wait_for_window Tarvelo)
wait_for_focus "$W"

type_into_box "$W" Text2 "$vgs_path"
type_into_box "$W" Text1 "$psemu_path"
# Typing makes no rename-family call; only those are counted from here on.
before_convert=$(wc -l <"$TRACE")
click_control "$W" Command3
wait_until 10 test -e "$SCRATCH/$psemu_path" || fail "Convert did not rename the card"
click_control "$W" Command4
wait_for_exit
((EXIT_STATUS == 0)) || fail "the program under strace ended with status $EXIT_STATUS"

renames='^[0-9]+ +(rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat)\('
convert_calls=$(tail -n +$((before_convert + 1)) "$TRACE" | grep -E "$renames" || true)
[[ $(grep -c . <<<"$convert_calls") == 1 ]] \
    || fail "Convert made not exactly one rename-family call:"$'\n'"$convert_calls"
expected="renameat2(AT_FDCWD, \"$vgs_path\", AT_FDCWD, \"$psemu_path\", RENAME_NOREPLACE) = 0"
[[ $convert_calls =~ ^[0-9]+\ +(.*)$ && ${BASH_REMATCH[1]} == "$expected" ]] \
    || fail "the rename call was: $convert_calls"$'\n'"expected: $expected"

# Over the whole run, nothing but that one call touches a card path by name.
card_names=("old card.mem" "new card.mcr")
for name in "${card_names[@]}"; do
    opens=$(grep -E '^[0-9]+ +(open|openat|openat2|creat|truncate)\(' "$TRACE" \
        | grep -F "$name" || true)
    [[ -z "$opens" ]] || fail "the program opened a card file:"$'\n'"$opens"
    [[ $(grep -E "$renames" "$TRACE" | grep -cF "$name") == 1 ]] \
        || fail "more than one rename-family call names '$name'"
done
[[ $(cat "$SCRATCH/$psemu_path") == 'VGS card bytes' ]] || fail "the card's contents changed"
