#!/usr/bin/env bash
# Takes docs/dialog-vgs.png and docs/dialog-psemu.png: the file-open dialog of each "?" button,
# on Xvfb with openbox, opened in a folder of sample cards. Usage: scripts/dialog-screenshots.sh
# [path to tarvelo, default build/release/bin/tarvelo]. Needs the test packages
# (scripts/install-deps.sh test).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
DOCS=$PWD/docs
source tests/desktop/desktop.sh "${1:-build/release/bin/tarvelo}"

start_desktop

CARDS="$SCRATCH/memory cards"
mkdir -p "$CARDS/old saves"
# Cards are 128 KiB.
truncate -s 128K "$CARDS"/{game1.mem,game2.mem,game1.mcr,MemoryCard}
echo "notes" >"$CARDS/readme.txt"
(cd "$CARDS" && exec "$TARVELO") &
TARVELO_PID=$!
BACKGROUND_PIDS+=("$TARVELO_PID")
WINDOW=$(wait_for_window Tarvelo)

# Clicks the "?" button $1 (Command1 or Command2) and saves the dialog, with its frame, as $2.
shoot_dialog() {
    click_control "$WINDOW" "$1"
    local dialog
    dialog=$(wait_for_window 'Find File...')
    sleep 1 # let the listing fill in
    import -frame -window "$dialog" "$2"
    xdotool key Escape
    wait_until 5 sh -c "! xdotool search --onlyvisible --name '^Find File\\.\\.\\.\$'" \
        || fail "the dialog did not close"
}

shoot_dialog Command1 "$DOCS/dialog-vgs.png"
shoot_dialog Command2 "$DOCS/dialog-psemu.png"
# Exit, before the desktop goes away under the program.
click_control "$WINDOW" Command4
wait_for_exit
echo "wrote $DOCS/dialog-vgs.png and $DOCS/dialog-psemu.png"
