#!/usr/bin/env bash
# Share and device paths are absolute: a card converts onto a share (\\SERVER\SHARE, served by
# Wine from a link at $WINEPREFIX/dosdevices/unc/SERVER/SHARE), from it through its \\?\UNC\
# form, and through \\?\ and \\.\ paths of a drive, none of them taken from the start folder. A
# \\?\ FILE on the command line reaches the box as written, ".." included. A share that cannot
# be reached is named as such, and the card stays where it was.
source "$(dirname "$0")/lane.sh"

server="tarvelo-$(basename "$SCRATCH" | tr -cd 'a-zA-Z0-9')"
link="$WINEPREFIX/dosdevices/unc/$server"
mkdir -p "$SCRATCH/server/cards" "$WINEPREFIX/dosdevices/unc"
ln -s "$SCRATCH/server" "$link"
trap 'rm -f "$link"; cleanup' EXIT
share="\\\\$server\\cards"
here=$(windows_scratch)

echo "card contents" >"$SCRATCH/card.mem"
TARVELO_ARGUMENTS=("\\\\?\\$here\\sub\\..\\card.mem")
start_windows_tarvelo
[[ $(probe text "$TEXT2") == "${TARVELO_ARGUMENTS[0]}" ]] \
    || fail "the \\\\?\\ FILE reached the box as '$(probe text "$TEXT2")'"

convert_by_click card.mem "$share\\card.mcr" card.mem server/cards/card.mcr
convert_by_click "$share\\card.mcr" "\\\\?\\UNC\\$server\\cards\\moved.mcr" \
    server/cards/card.mcr server/cards/moved.mcr
convert_by_click "\\\\?\\$here\\server\\cards\\moved.mcr" back.mcr server/cards/moved.mcr back.mcr
convert_by_click "\\\\.\\$here\\back.mcr" card.mcr back.mcr card.mcr

probe set-text "$TEXT2" card.mcr
probe set-text "$TEXT1" "\\\\$server\\missing\\card.mcr"
click_control_number "$COMMAND3"
expected="The network path \"\\\\$server\\missing\" cannot be reached: \"card.mcr\" cannot be moved"
expected+=" to \"\\\\$server\\missing\\card.mcr\". \"card.mcr\" is a relative path, taken in the"
expected+=" folder \"$here\"."
message=$(probe message)
[[ "$message" == 'message "Tarvelo" icon'$'\n'"$expected" ]] || fail "wrong message: $message"
probe message-ok
wait_for_exit
((EXIT_STATUS == 1)) || fail "the failure ended the program with status $EXIT_STATUS, not 1"
[[ $(cat "$SCRATCH/card.mcr") == "card contents" ]] || fail "the card left its place"
echo "PASS: share and device paths convert where they point, and an unreachable share is named"
