#!/usr/bin/env bash
# The zip holds the program as built, the README and the licence; the MSI installs the program
# into Program Files with a Start-menu entry and "Open with" for .mem files, the installed
# program starts, also through Open with, and uninstalling takes all of it away again.
# Usage: packages.sh TARVELO_EXE SESSION PROBE_EXE ZIP MSI
source "$(dirname "$0")/lane.sh"
zip=$4 msi=$5

expected=(tarvelo.exe README.md)
[[ -e "$(dirname "$0")/../../LICENSE" ]] && expected+=(LICENSE)
listed=$(cmake -E tar tf "$zip" | sort)
[[ "$listed" == "$(printf '%s\n' "${expected[@]}" | sort)" ]] || fail "the zip holds: $listed"
(cd "$SCRATCH" && cmake -E tar xf "$zip" tarvelo.exe)
cmp -s "$SCRATCH/tarvelo.exe" "$TARVELO" || fail "the zip's tarvelo.exe is not the one built"

# "Open with" for a card: the MSI's ProgID, listed for .mem beside another program's one, which
# keeps the default it had. KEY|NAME|TYPE DATA: a value (NAME empty for the default) under
# Classes that the install writes.
classes='HKLM\Software\Classes' progid=Tarvelo.VgsMemoryCard other=Another.Program.mem
installed='"C:\Program Files\Tarvelo\tarvelo.exe"'
open_with_values=(
    "$progid||REG_SZ VGS memory card"
    "$progid\DefaultIcon||REG_SZ $installed,0"
    "$progid\shell\open\command||REG_SZ $installed \"%1\""
    ".mem\OpenWithProgids|$progid|REG_SZ "
)
# What was there before and stays: the other program's.
others_values=(
    ".mem||REG_SZ $other"
    ".mem\OpenWithProgids|$other|REG_SZ "
)
# Prints "TYPE DATA" of value $2 (the default when empty) of key $1 under Classes, or nothing.
registry_value() {
    local which=(/ve)
    [[ -n $2 ]] && which=(/v "$2")
    wine reg query "$classes\\$1" "${which[@]}" 2>/dev/null | tr -d '\r' \
        | sed -n 's/^    .*    \(REG_[A-Z_]*\)    \(.*\)$/\1 \2/p' | grep -vxF 'REG_SZ (value not set)' || true
}
# Fails unless every KEY|NAME|TYPE DATA of the arguments is in the registry.
registry_holds() {
    local entry key name data
    for entry in "$@"; do
        IFS='|' read -r key name data <<<"$entry"
        [[ "$(registry_value "$key" "$name")" == "$data" ]] \
            || fail "$key ${name:-(default)} is '$(registry_value "$key" "$name")', not '$data'"
    done
}
wine reg add "$classes\.mem" /ve /d "$other" /f >/dev/null
wine reg add "$classes\.mem\OpenWithProgids" /v "$other" /d '' /f >/dev/null

# A package for all users: Program Files and the common Start menu. Wine's installer puts the
# entry into the user's own Start menu all the same, so either place is taken here.
msiinfo export "$msi" Property | tr -d '\r' | grep -qx $'ALLUSERS\t1' || fail "the MSI is not for all users"
program="$WINEPREFIX/drive_c/Program Files/Tarvelo/tarvelo.exe"
programs_folders=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
    "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
start_menu_entries() {
    local folder
    for folder in "${programs_folders[@]}"; do
        [[ -e "$folder/Tarvelo.lnk" ]] && echo "$folder/Tarvelo.lnk"
    done
    return 0
}
wine msiexec /i "$(winepath -w "$msi")" /qn || fail "the MSI did not install"
[[ -f "$program" ]] || fail "no program in Program Files"
cmp -s "$program" "$TARVELO" || fail "the installed program is not the one built"
[[ -n "$(start_menu_entries)" ]] || fail "no Start-menu entry: $(find "$WINEPREFIX/drive_c" -name '*.lnk')"

TARVELO=$program start_windows_tarvelo
click_control_number "$COMMAND4"
wait_for_exit
((EXIT_STATUS == 0)) || fail "the installed program ended with status $EXIT_STATUS"

registry_holds "${open_with_values[@]}" "${others_values[@]}"
# Open with starts the installed program with the card in the VGS card path box.
card="$SCRATCH/a card.mem"
printf 'VgsM' >"$card"
# Explorer starts it through the ProgID, as `start` does with /progIDOpen.
TARVELO_ARGUMENTS=(/wait /progIDOpen "$progid" "$(winepath -w "$card")")
TARVELO=start start_windows_tarvelo
[[ $(probe text "$TEXT2") == "$(winepath -w "$card")" ]] || fail "Text2 holds '$(probe text "$TEXT2")'"
click_control_number "$COMMAND4"
wait_for_exit
((EXIT_STATUS == 0)) || fail "the program opened with the card ended with status $EXIT_STATUS"

wine msiexec /x "$(winepath -w "$msi")" /qn || fail "the MSI did not uninstall"
[[ ! -e "$program" && -z "$(start_menu_entries)" ]] || fail "uninstalling left the program or its entry"
! wine reg query "$classes\\$progid" >/dev/null 2>&1 || fail "uninstalling left $progid"
[[ -z "$(registry_value ".mem\OpenWithProgids" "$progid")" ]] || fail "uninstalling left $progid in .mem"
registry_holds "${others_values[@]}"
wine reg delete "$classes\.mem" /f >/dev/null
echo "PASS: the zip and the MSI hold and install the program, with Open with for a card"
