#!/usr/bin/env bash
# Each "?" opens the file-open dialog, modal to the window, with its card kind's title, one
# file-type entry and name, and writes only its own box: a name typed without an extension
# gets ".mem" for the VGS card and nothing for the Psemu card, a file that is there keeps its
# name, and a cancel writes the pattern the dialog was given. Browsing into another folder
# leaves relative card paths where they were.
source "$(dirname "$0")/lane.sh"

vgs_dialog='dialog "Find File..." owned-by-main
types "*.mem [VGS MemoryCard File]"
name "*.mem"
main-window disabled'
psemu_dialog='dialog "Find File..." owned-by-main
types "*.mcr [Psemu MemoryCard File]"
name "*.mcr"
main-window disabled'

# Clicks button $1 and checks that the dialog shows $2.
open_dialog() {
    click_control_number "$1"
    local shown
    shown=$(probe dialog)
    [[ "$shown" == "$2" ]] || fail "the dialog differs:"$'\n'"$(diff <(echo "$2") <(echo "$shown"))"
}

# Checks that box $1 holds $2.
box_holds() {
    wait_until 10 test "$(probe text "$1")" == "$2" \
        || fail "box $1 holds '$(probe text "$1")', not '$2'"
}

here=$(windows_scratch)
start_windows_tarvelo

open_dialog "$COMMAND1" "$vgs_dialog"
probe dialog-open newcard
box_holds "$TEXT2" "$here\\newcard.mem"
box_holds "$TEXT1" "Select Psemu Card>>"

open_dialog "$COMMAND2" "$psemu_dialog"
probe dialog-open newcard
box_holds "$TEXT1" "$here\\newcard"
box_holds "$TEXT2" "$here\\newcard.mem"

# A file that is there keeps its name: the default extension is for a name no file has.
echo card >"$SCRATCH/noext"
open_dialog "$COMMAND1" "$vgs_dialog"
probe dialog-open noext
box_holds "$TEXT2" "$here\\noext"

open_dialog "$COMMAND1" "$vgs_dialog"
probe dialog-cancel
box_holds "$TEXT2" "*.mem"

mkdir "$SCRATCH/sub"
open_dialog "$COMMAND2" "$psemu_dialog"
probe dialog-open 'sub\picked'
box_holds "$TEXT1" "$here\\sub\\picked"
echo card >"$SCRATCH/card.mem"
probe set-text "$TEXT2" card.mem
probe set-text "$TEXT1" card.mcr
click_control_number "$COMMAND3"
wait_until 10 test -e "$SCRATCH/card.mcr" \
    || fail "the relative Psemu path was not taken in the start folder: $(find "$SCRATCH" -name 'card*')"
echo "PASS: the dialog is set up for each kind and fills only its box"
