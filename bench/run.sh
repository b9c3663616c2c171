#!/usr/bin/env bash
# Measures tarvelo's start-up against the floor program, the file-open dialog's opening, and a
# conversion against copying.
# Usage: bench/run.sh BIN_DIR   (BIN_DIR holds tarvelo, bench_floor, bench_map_timer and
# bench_convert_once; `make bench` passes build/release/bin). RUNS sets the number of start-ups
# of each program (default 25). Exits 1 if a start-up ratio misses its target.
set -euo pipefail

BIN=$(realpath "${1:?usage: $0 BIN_DIR}")
RUNS=${RUNS:-25}
TIME_TARGET=1.10
MEMORY_TARGET=1.05
((RUNS >= 15)) || { echo "RUNS must be at least 15" >&2; exit 2; }

SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-bench.XXXXXX")
XVFB_PID=""
cleanup() {
    [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$SCRATCH"
}
trap cleanup EXIT

median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'
}
within() {
    awk -v r="$1" -v t="$2" 'BEGIN { exit !(r <= t) }'
}

# --- Start-up: its own X server, no window manager, a clean home for both programs. ---
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$SCRATCH/display" >/dev/null 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do [[ -s "$SCRATCH/display" ]] && break; sleep 0.1; done
[[ -s "$SCRATCH/display" ]] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$SCRATCH/display")"
export HOME="$SCRATCH/home" XDG_RUNTIME_DIR="$SCRATCH/runtime"
unset QT_QPA_PLATFORM XDG_CONFIG_HOME
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The programs run in the empty home folder, which is also where the file-open dialog opens.
cd "$HOME"

measure() { # program-name executable
    local line
    line=$("$BIN/bench_map_timer" "$2" 2>/dev/null)
    [[ "$line" =~ map_ms=([0-9.]+)\ rss_kib=([0-9]+)\ pss_kib=([0-9]+) ]] ||
        { echo "could not measure $1: $line" >&2; exit 2; }
    echo "${BASH_REMATCH[1]}" >>"$SCRATCH/$1.ms"
    echo "${BASH_REMATCH[2]}" >>"$SCRATCH/$1.rss"
    echo "${BASH_REMATCH[3]}" >>"$SCRATCH/$1.pss"
}

echo "Start-up on $DISPLAY (Xvfb, no window manager), $RUNS runs of each, alternating:"
# One unmeasured start of each fills the page cache and the font cache.
"$BIN/bench_map_timer" --settle-ms 0 "$BIN/tarvelo" >/dev/null
"$BIN/bench_map_timer" --settle-ms 0 "$BIN/bench_floor" >/dev/null
for ((run = 1; run <= RUNS; run++)); do
    # Swap the order every other round, so neither program always goes first.
    if ((run % 2)); then
        measure tarvelo "$BIN/tarvelo"; measure floor "$BIN/bench_floor"
    else
        measure floor "$BIN/bench_floor"; measure tarvelo "$BIN/tarvelo"
    fi
done

missed=0
printf '  %-8s %16s %14s %14s\n' "" "to mapped (ms)" "VmRSS (KiB)" "Pss (KiB)"
for program in tarvelo floor; do
    printf '  %-8s %16s %14s %14s\n' "$program" "$(median "$SCRATCH/$program.ms")" \
        "$(median "$SCRATCH/$program.rss")" "$(median "$SCRATCH/$program.pss")"
done
time_ratio=$(ratio "$(median "$SCRATCH/tarvelo.ms")" "$(median "$SCRATCH/floor.ms")")
rss_ratio=$(ratio "$(median "$SCRATCH/tarvelo.rss")" "$(median "$SCRATCH/floor.rss")")
pss_ratio=$(ratio "$(median "$SCRATCH/tarvelo.pss")" "$(median "$SCRATCH/floor.pss")")
verdict() { if within "$1" "$2"; then echo "meets <= $2"; else missed=1; echo "MISSES <= $2"; fi; }
echo "  time ratio   $time_ratio  ($(verdict "$time_ratio" "$TIME_TARGET"))"
echo "  memory ratio $rss_ratio  ($(verdict "$rss_ratio" "$MEMORY_TARGET"), VmRSS; Pss ratio $pss_ratio)"
# verdict runs in a subshell above; decide again here for the exit status.
within "$time_ratio" "$TIME_TARGET" && within "$rss_ratio" "$MEMORY_TARGET" || missed=1

# --- The file-open dialog: from a click on the upper "?" to the dialog on screen. ---
# Without a window manager the window stands where it asks to: its inside at (156, 111), the
# upper "?" at (152, 8) in it, 25 pixels square.
DIALOG_RUNS=15
echo
echo "File-open dialog, $DIALOG_RUNS runs (a click through XTEST, then the dialog's mapping):"
for ((run = 1; run <= DIALOG_RUNS; run++)); do
    line=$("$BIN/bench_map_timer" --click 320,131 "$BIN/tarvelo" 2>/dev/null)
    [[ "$line" =~ rss_kib=([0-9]+).*click_map_ms=([0-9.]+)\ click_rss_kib=([0-9]+) ]] ||
        { echo "could not measure the dialog: $line" >&2; exit 2; }
    echo "${BASH_REMATCH[2]}" >>"$SCRATCH/dialog.ms"
    echo $((BASH_REMATCH[3] - BASH_REMATCH[1])) >>"$SCRATCH/dialog.rss"
done
echo "  click to dialog mapped: $(median "$SCRATCH/dialog.ms") ms"
echo "  VmRSS added by the open dialog: $(median "$SCRATCH/dialog.rss") KiB"

kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
XVFB_PID=""

# --- Conversion: one rename whatever the size, against copying and deleting. ---
echo
echo "Conversion in $SCRATCH ($(stat -f -c %T "$SCRATCH")):"
cards="$SCRATCH/cards"
mkdir -p "$cards"
make_cards() {
    rm -f "$cards"/*
    head -c $((128 * 1024)) /dev/urandom >"$cards/small.mem"
    truncate -s 1G "$cards/large.mem" # sparse: takes no disk space
}
now_ns() { date +%s%N; }

# Both ways are timed the same way, as whole commands from start to end.
make_cards
printf '  %-22s %6s %14s %s\n' "" "size" "command (us)" "system calls"
for card in small large; do
    size=$(du -h --apparent-size "$cards/$card.mem" | cut -f1)
    strace -o "$SCRATCH/trace" "$BIN/bench_convert_once" "$cards/$card.mem" "$cards/$card.mcr" \
        >/dev/null 2>&1
    [[ -f "$cards/$card.mcr" && ! -e "$cards/$card.mem" ]] || { echo "conversion failed" >&2; exit 2; }
    calls=$(awk '/"convert: begin/ { on = 1; next } /"convert: end/ { on = 0 } on' "$SCRATCH/trace")
    count=$(grep -c . <<<"$calls" || true)
    mv "$cards/$card.mcr" "$cards/$card.mem"
    start=$(now_ns)
    inside=$("$BIN/bench_convert_once" "$cards/$card.mem" "$cards/$card.mcr" 2>/dev/null)
    finish=$(now_ns)
    printf '  %-22s %6s %14s %s\n' "rename ($card)" "$size" "$(((finish - start) / 1000))" \
        "$count in the conversion: $(sed 's/(.*//' <<<"$calls" | paste -sd' ') (the call itself: ${inside#convert_us=} us)"
done

make_cards
for card in small large; do
    size=$(du -h --apparent-size "$cards/$card.mem" | cut -f1)
    # The copy reads every byte; conv=sparse writes holes for zero blocks, so no disk is used.
    copy_and_delete="dd if='$cards/$card.mem' of='$cards/$card.mcr' bs=128K conv=sparse,excl status=none && rm '$cards/$card.mem'"
    start=$(now_ns)
    sh -c "$copy_and_delete"
    finish=$(now_ns)
    mv "$cards/$card.mcr" "$cards/$card.mem"
    strace -c -f -o "$SCRATCH/summary" sh -c "$copy_and_delete"
    count=$(awk '$NF == "total" { print $(NF - 2) }' "$SCRATCH/summary")
    printf '  %-22s %6s %14s %s\n' "copy + delete ($card)" "$size" "$(((finish - start) / 1000))" \
        "$count in all (sh, dd and rm with their start-up)"
done
rm -rf "$cards"

exit "$missed"
