#!/usr/bin/env bash
# The folder the program started in is deleted while it runs: a "?" (cancelled) neither ends
# the program nor shows a failure, and relative card paths still point into that folder by its
# path, so once a folder of that name is back, Convert renames the card there.
source "$(dirname "$0")/lane.sh"

TARVELO_FOLDER="$SCRATCH/start"
mkdir "$TARVELO_FOLDER"
start_windows_tarvelo
rmdir "$TARVELO_FOLDER"

click_control_number "$COMMAND2"
probe dialog >/dev/null || fail "the Psemu dialog did not open"
probe dialog-cancel
wait_until 10 test "$(probe text "$TEXT1")" == "*.mcr" || fail "the cancelled dialog did not write Text1"
sleep 0.5
probe nothing-but-main || fail "the dialog in a deleted folder showed a window: $(probe message)"
kill -0 "$TARVELO_PID" 2>/dev/null || fail "the dialog in a deleted folder ended the program"

mkdir "$TARVELO_FOLDER"
echo card >"$TARVELO_FOLDER/card.mem"
probe set-text "$TEXT2" card.mem
probe set-text "$TEXT1" card.mcr
click_control_number "$COMMAND3"
wait_until 10 test -e "$TARVELO_FOLDER/card.mcr" \
    || fail "the relative paths did not point into the start folder: $(probe message)"
probe nothing-but-main || fail "the conversion showed a window"
echo "PASS: a deleted start folder ends nothing, and relative paths still point into it"
