#!/usr/bin/env bash
# Measures tarvelo's start-up, to the window on screen and to its first paint, against the
# floor program in two set-ups (a bare X server, and a desktop: session bus, accessibility bus
# and openbox), the file-open dialog's opening against
# the same dialog in the floor, the instructions both programs run (callgrind), and a
# conversion against copying.
# Usage: bench/run.sh BIN_DIR [TARVELO_EXE]   (BIN_DIR holds tarvelo, bench_floor,
# bench_map_timer, bench_compare and bench_convert_once; `make bench` passes build/release/bin
# and build/windows/tarvelo.exe, which is then timed under Wine against a Win32 window with the
# same controls).
# RUNS sets the number of rounds (default 31), DIALOG_RUNS those of the dialog (default 21),
# WINE_RUNS those under Wine (default 15). Exits 1 if a ratio misses its target beyond the
# noise (the whole 95% interval above it), or tarvelo.exe its size.
set -euo pipefail

BIN=$(realpath "${1:?usage: $0 BIN_DIR [TARVELO_EXE]}")
TARVELO_EXE=${2:+$(realpath "$2")}
BENCH_DIR=$(dirname "$(realpath "$0")")
RUNS=${RUNS:-31}
DIALOG_RUNS=${DIALOG_RUNS:-21}
WINE_RUNS=${WINE_RUNS:-15}
TIME_TARGET=1.00
MEMORY_TARGET=1.02
DIALOG_TARGET=1.00
WINE_TIME_TARGET=1.05
EXE_SIZE_TARGET=$((1024 * 1024))
((RUNS >= 15)) || { echo "RUNS must be at least 15" >&2; exit 2; }
((DIALOG_RUNS >= 5)) || { echo "DIALOG_RUNS must be at least 5" >&2; exit 2; }
((WINE_RUNS >= 5)) || { echo "WINE_RUNS must be at least 5" >&2; exit 2; }

SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/tarvelo-bench.XXXXXX")
BACKGROUND_PIDS=()
# Ends the X servers, buses and window manager, newest first.
stop_background() {
    local i
    for ((i = ${#BACKGROUND_PIDS[@]} - 1; i >= 0; i--)); do
        kill "${BACKGROUND_PIDS[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    BACKGROUND_PIDS=()
}
cleanup() {
    stop_background
    # Wine's server outlives its programs; it ends with the prefix it serves. It has mostly ended
    # already, and under set -e a failed kill here would end the trap before the scratch folder,
    # with its Wine prefix of some 700 MB, is removed.
    if [[ -d $SCRATCH/wine ]]; then
        WINEPREFIX="$SCRATCH/wine" wineserver -k 2>/dev/null || true
    fi
    rm -rf "$SCRATCH"
}
trap cleanup EXIT

# Polls `command...` until it succeeds, for at most $1 seconds.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# The programs get the same small, fixed environment in both set-ups, and an empty home folder,
# which is also where the file-open dialog opens.
export HOME="$SCRATCH/home"
mkdir -p "$HOME"
cd "$HOME"
declare -A SETUP_ENV

# Starts Xvfb; its display is then in $display.
start_x() { # name
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$SCRATCH/$1.display" >/dev/null 2>&1 &
    BACKGROUND_PIDS+=($!)
    wait_until 10 test -s "$SCRATCH/$1.display" || { echo "Xvfb did not start" >&2; exit 2; }
    display=":$(head -n1 "$SCRATCH/$1.display")"
}

# Bare: an X server and nothing else. No session bus either, and no autolaunching of one.
start_x bare
mkdir -m 700 "$SCRATCH/bare-runtime"
SETUP_ENV[bare]="DISPLAY=$display XDG_RUNTIME_DIR=$SCRATCH/bare-runtime DBUS_SESSION_BUS_ADDRESS=disabled:"

# Desktop: what a desktop session has running before a program starts: a session bus, the
# accessibility bus (started, as by a session, not left to be activated by the first program)
# and a window manager.
start_x desktop
runtime="$SCRATCH/desktop-runtime"
mkdir -m 700 "$runtime"
dbus-daemon --session --nofork --nopidfile --address="unix:path=$runtime/bus" \
    --print-address=3 3>"$SCRATCH/bus" >/dev/null 2>&1 &
BACKGROUND_PIDS+=($!)
wait_until 10 test -s "$SCRATCH/bus" || { echo "dbus-daemon did not start" >&2; exit 2; }
desktop_env=(DISPLAY="$display" XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus")
env "${desktop_env[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
BACKGROUND_PIDS+=($!)
wait_until 10 env "${desktop_env[@]}" dbus-send --session --print-reply --dest=org.a11y.Bus \
    /org/a11y/bus org.a11y.Bus.GetAddress || { echo "the accessibility bus did not start" >&2; exit 2; }
# openbox announces itself before it manages new windows; it runs the start-up command only
# once it is ready.
env "${desktop_env[@]}" openbox --sm-disable --startup "touch '$SCRATCH/openbox-ready'" \
    >/dev/null 2>&1 &
BACKGROUND_PIDS+=($!)
wait_until 10 test -e "$SCRATCH/openbox-ready" || { echo "openbox did not start" >&2; exit 2; }
SETUP_ENV[desktop]="${desktop_env[*]}"

run_in() { # set-up command...
    # shellcheck disable=SC2086  # the set-up's variables are words without blanks
    env -i PATH="$PATH" HOME="$HOME" LANG=C.UTF-8 ${SETUP_ENV[$1]} "${@:2}"
}

program_path() { # tarvelo | floor
    if [[ $1 == tarvelo ]]; then echo "$BIN/tarvelo"; else echo "$BIN/bench_floor"; fi
}

measure() { # set-up program
    local line
    line=$(run_in "$1" "$BIN/bench_map_timer" "$(program_path "$2")" 2>&1) || true
    [[ "$line" =~ map_ms=([0-9.]+)\ cpu_ms=([0-9.]+)\ rss_kib=([0-9]+)\ paint_ms=([0-9.]+)\ paint_cpu_ms=([0-9.]+) ]] ||
        { echo "could not measure $2 ($1): $line" >&2; exit 2; }
    echo "${BASH_REMATCH[1]}" >>"$SCRATCH/$1.$2.ms"
    echo "${BASH_REMATCH[2]}" >>"$SCRATCH/$1.$2.cpu"
    echo "${BASH_REMATCH[3]}" >>"$SCRATCH/$1.$2.rss"
    echo "${BASH_REMATCH[4]}" >>"$SCRATCH/$1.$2.paint_ms"
    echo "${BASH_REMATCH[5]}" >>"$SCRATCH/$1.$2.paint_cpu"
}

measure_dialog() { # set-up program
    # The upper "?" is 25 pixels square at 152,8 inside both windows.
    local line
    line=$(run_in "$1" "$BIN/bench_map_timer" --click 164,20 "$(program_path "$2")" 2>&1) || true
    [[ "$line" =~ rss_kib=([0-9]+).*click_map_ms=([0-9.]+)\ click_rss_kib=([0-9]+) ]] ||
        { echo "could not measure the dialog of $2 ($1): $line" >&2; exit 2; }
    echo "${BASH_REMATCH[2]}" >>"$SCRATCH/dialog.$2.ms"
    echo $((BASH_REMATCH[3] - BASH_REMATCH[1])) >>"$SCRATCH/dialog.$2.rss"
}

missed=0
# Prints one row of a comparison and remembers a target missed beyond the noise.
compare_row() { # label a-file b-file target (- for none)
    local line
    line=$("$BIN/bench_compare" "$2" "$3")
    [[ "$line" =~ a=([0-9.]+)\ b=([0-9.]+)\ ratio=([0-9.]+)\ low=([0-9.]+)\ high=([0-9.]+)\ round_low=([0-9.]+)\ round_high=([0-9.]+) ]] ||
        { echo "bench_compare failed: $line" >&2; exit 2; }
    local ratio=${BASH_REMATCH[3]} low=${BASH_REMATCH[4]} high=${BASH_REMATCH[5]} verdict
    if [[ $4 == - ]]; then
        verdict=""
    elif awk -v h="$high" -v t="$4" 'BEGIN { exit !(h <= t) }'; then
        verdict="meets <= $4"
    elif awk -v l="$low" -v t="$4" 'BEGIN { exit !(l <= t) }'; then
        verdict="<= $4 within the noise"
    else
        verdict="MISSES <= $4"
        missed=1
    fi
    printf '  %-22s %10s %10s %7s  [%s, %s]  %s-%s  %s\n' "$1" "${BASH_REMATCH[1]}" \
        "${BASH_REMATCH[2]}" "$ratio" "$low" "$high" "${BASH_REMATCH[6]}" "${BASH_REMATCH[7]}" \
        "$verdict"
}
table_head() { # what is compared
    printf '  %-22s %10s %10s %7s  %-16s %-11s %s\n' "$1" tarvelo floor ratio "95% interval" \
        "per round" "target"
}

# --- Start-up: both set-ups in the same rounds, their four runs in an order that rotates. ---
runs=(bare:tarvelo bare:floor desktop:tarvelo desktop:floor)
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) processors)"
echo "Start-up: $RUNS rounds of ${runs[*]}, the first of a round rotating;"
echo "medians, ratio tarvelo / floor with its 95% bootstrap interval, quartiles of the rounds' ratios."
# One unmeasured start of each fills the page cache and the font cache.
for entry in "${runs[@]}"; do
    run_in "${entry%%:*}" "$BIN/bench_map_timer" --settle-ms 0 "$(program_path "${entry#*:}")" >/dev/null
done
for ((round = 0; round < RUNS; round++)); do
    for ((i = 0; i < ${#runs[@]}; i++)); do
        entry=${runs[(round + i) % ${#runs[@]}]}
        measure "${entry%%:*}" "${entry#*:}"
    done
done
for setup in bare desktop; do
    echo
    [[ $setup == bare ]] && echo "Bare: Xvfb, no session bus, no window manager" ||
        echo "Desktop: Xvfb, session bus, accessibility bus, openbox"
    table_head ""
    [[ $setup == desktop ]] && target=$TIME_TARGET || target=-
    compare_row "to on screen (ms)" "$SCRATCH/$setup.tarvelo.ms" "$SCRATCH/$setup.floor.ms" "$target"
    compare_row "CPU until then (ms)" "$SCRATCH/$setup.tarvelo.cpu" "$SCRATCH/$setup.floor.cpu" -
    compare_row "to first paint (ms)" "$SCRATCH/$setup.tarvelo.paint_ms" \
        "$SCRATCH/$setup.floor.paint_ms" "$target"
    compare_row "CPU until then (ms)" "$SCRATCH/$setup.tarvelo.paint_cpu" \
        "$SCRATCH/$setup.floor.paint_cpu" -
    [[ $setup == desktop ]] && target=$MEMORY_TARGET || target=-
    compare_row "VmRSS (KiB)" "$SCRATCH/$setup.tarvelo.rss" "$SCRATCH/$setup.floor.rss" "$target"
done

# --- The file-open dialog, on the desktop: from a click on the upper "?" to the dialog on
# screen, against the same dialog in the floor. ---
echo
echo "File-open dialog on the desktop, $DIALOG_RUNS rounds (a click through XTEST, then the dialog on screen):"
hicolor=/usr/share/icons/hicolor
if [[ -d $hicolor ]] && { [[ ! -e $hicolor/icon-theme.cache ]] ||
    [[ -n $(find "$hicolor" -type d -newer "$hicolor/icon-theme.cache" -print -quit) ]]; }; then
    echo "  (the system's hicolor icon cache is missing or older than its folders: every Qt file"
    echo "  dialog opens several times slower until gtk-update-icon-cache -f $hicolor is run)"
fi
for ((round = 0; round < DIALOG_RUNS; round++)); do
    if ((round % 2)); then
        measure_dialog desktop floor; measure_dialog desktop tarvelo
    else
        measure_dialog desktop tarvelo; measure_dialog desktop floor
    fi
done
table_head ""
compare_row "click to on screen (ms)" "$SCRATCH/dialog.tarvelo.ms" "$SCRATCH/dialog.floor.ms" "$DIALOG_TARGET"
compare_row "VmRSS added (KiB)" "$SCRATCH/dialog.tarvelo.rss" "$SCRATCH/dialog.floor.rss" -

# --- Instructions: what each program does, counted by callgrind, free of the machine's load.
# One run each suffices: the counts move by a few tenths of a million from run to run (replies
# from the X server and the buses come at different moments). A run lasts until
# the program is ended after the window (and, with the click, the dialog) has been painted;
# the event loop waiting in between adds nothing. The instructions before the event loop
# starts are those up to the window's map request; the first paint runs inside the loop.
count_instructions() { # set-up program [--click X,Y]: prints "ALL IN-THE-LOOP"
    local out="$SCRATCH/callgrind.$1.$2${3:+.click}"
    run_in "$1" "$BIN/bench_map_timer" --settle-ms 3000 "${@:3}" valgrind --tool=callgrind \
        --callgrind-out-file="$out" "$(program_path "$2")" >/dev/null 2>&1 ||
        { echo "could not count the instructions of $2 ($1)" >&2; exit 2; }
    local all loop
    all=$(awk '/^totals:/ { print $2 }' "$out")
    loop=$(callgrind_annotate --inclusive=yes --threshold=100 "$out" |
        awk '!found && /QCoreApplication::exec\(\)/ { gsub(",", "", $1); print $1; found = 1 }')
    echo "$all ${loop:-0}"
}
millions() { awk -v a="$1" -v b="${2:-0}" 'BEGIN { printf "%.2f", (a - b) / 1e6 }'; }
instruction_row() { # label tarvelo floor
    printf '  %-34s %10s %10s %7s\n' "$1" "$2" "$3" \
        "$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.3f", a / b }')"
}
echo
if command -v valgrind >/dev/null && command -v callgrind_annotate >/dev/null; then
    echo "Instructions (callgrind, one run each, millions):"
    declare -A before_loop in_loop all
    printf '  %-34s %10s %10s %7s\n' "" tarvelo floor ratio
    for setup in bare desktop; do
        for program in tarvelo floor; do
            counts=$(count_instructions "$setup" "$program")
            all[$setup.$program]=${counts% *}
            before_loop[$setup.$program]=$(millions "${counts% *}" "${counts#* }")
            in_loop[$setup.$program]=$(millions "${counts#* }")
        done
        instruction_row "$setup: up to showing the window" "${before_loop[$setup.tarvelo]}" \
            "${before_loop[$setup.floor]}"
        instruction_row "$setup: first paint" "${in_loop[$setup.tarvelo]}" "${in_loop[$setup.floor]}"
    done
    for program in tarvelo floor; do
        counts=$(count_instructions desktop "$program" --click 164,20)
        all[dialog.$program]=$(millions "${counts% *}" "${all[desktop.$program]}")
    done
    instruction_row "desktop: the dialog" "${all[dialog.tarvelo]}" "${all[dialog.floor]}"
else
    echo "Instructions: not counted, valgrind is not installed (scripts/install-deps.sh bench)"
fi

# --- The Windows front-end under Wine, on the desktop: tarvelo.exe against a Win32 window of the
# same size with the same controls (bench/floor_win32.cpp), built the same way: static,
# stripped, with a manifest for the common controls of version 6. ---
if [[ -n $TARVELO_EXE ]]; then
    echo
    (cd "$BENCH_DIR" && x86_64-w64-mingw32-windres floor_win32.rc -O coff -o "$SCRATCH/floor_win32.res.o")
    x86_64-w64-mingw32-g++-posix -O2 -municode -mwindows -static -s \
        -o "$SCRATCH/floor_win32.exe" "$BENCH_DIR/floor_win32.cpp" "$SCRATCH/floor_win32.res.o" -lcomctl32
    # A fresh prefix takes seconds to set up; one wineserver then serves every start, as on a
    # desktop where Wine has run before.
    wine_env=(WINEPREFIX="$SCRATCH/wine" WINEARCH=win64 WINEDEBUG=-all
        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d")
    mkdir -m 700 "$SCRATCH/wine"
    run_in desktop env "${wine_env[@]}" wineserver -p </dev/null >/dev/null 2>&1
    run_in desktop env "${wine_env[@]}" wineboot -i </dev/null >/dev/null 2>&1 ||
        { echo "wineboot failed" >&2; exit 2; }
    exe_path() { if [[ $1 == tarvelo ]]; then echo "$TARVELO_EXE"; else echo "$SCRATCH/floor_win32.exe"; fi; }
    measure_wine() { # program
        local line
        line=$(run_in desktop env "${wine_env[@]}" "$BIN/bench_map_timer" --settle-ms 300 \
            wine "$(exe_path "$1")" 2>&1) || true
        [[ "$line" =~ map_ms=([0-9.]+)\ cpu_ms=([0-9.]+)\ rss_kib=([0-9]+) ]] ||
            { echo "could not measure $1 under Wine: $line" >&2; exit 2; }
        echo "${BASH_REMATCH[1]}" >>"$SCRATCH/wine.$1.ms"
        echo "${BASH_REMATCH[2]}" >>"$SCRATCH/wine.$1.cpu"
        echo "${BASH_REMATCH[3]}" >>"$SCRATCH/wine.$1.rss"
    }
    # One unmeasured start of each, then the rounds.
    measure_wine tarvelo
    measure_wine floor
    rm -f "$SCRATCH"/wine.*.ms "$SCRATCH"/wine.*.cpu "$SCRATCH"/wine.*.rss
    for ((round = 0; round < WINE_RUNS; round++)); do
        if ((round % 2)); then
            measure_wine floor; measure_wine tarvelo
        else
            measure_wine tarvelo; measure_wine floor
        fi
    done
    echo "tarvelo.exe under $(wine --version 2>/dev/null) on the desktop, $WINE_RUNS rounds, against a Win32 window with the same controls:"
    table_head ""
    compare_row "to on screen (ms)" "$SCRATCH/wine.tarvelo.ms" "$SCRATCH/wine.floor.ms" "$WINE_TIME_TARGET"
    compare_row "CPU until then (ms)" "$SCRATCH/wine.tarvelo.cpu" "$SCRATCH/wine.floor.cpu" -
    compare_row "VmRSS (KiB)" "$SCRATCH/wine.tarvelo.rss" "$SCRATCH/wine.floor.rss" -
    size=$(stat -c %s "$TARVELO_EXE")
    if ((size <= EXE_SIZE_TARGET)); then verdict="meets <= 1 MiB"; else verdict="MISSES <= 1 MiB"; missed=1; fi
    echo "  tarvelo.exe on disk: $size bytes ($verdict)"
    run_in desktop env "${wine_env[@]}" wineserver -k >/dev/null 2>&1 || true
fi

stop_background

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

echo
echo "Conversion on the FUSE mounts of the file-system tests:"
bash "$BENCH_DIR/filesystems.sh" "$BIN/bench_convert_once"

exit "$missed"
