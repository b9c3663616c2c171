#!/usr/bin/env bash
# The zip holds the program as built, the README and the licence; the MSI installs the program
# into Program Files with a Start-menu entry, the installed program starts, and uninstalling
# takes both away again.
# Usage: packages.sh TARVELO_EXE SESSION PROBE_EXE ZIP MSI
source "$(dirname "$0")/lane.sh"
zip=$4 msi=$5

expected=(tarvelo.exe README.md)
[[ -e "$(dirname "$0")/../../LICENSE" ]] && expected+=(LICENSE)
listed=$(cmake -E tar tf "$zip" | sort)
[[ "$listed" == "$(printf '%s\n' "${expected[@]}" | sort)" ]] || fail "the zip holds: $listed"
(cd "$SCRATCH" && cmake -E tar xf "$zip" tarvelo.exe)
cmp -s "$SCRATCH/tarvelo.exe" "$TARVELO" || fail "the zip's tarvelo.exe is not the one built"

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

wine msiexec /x "$(winepath -w "$msi")" /qn || fail "the MSI did not uninstall"
[[ ! -e "$program" && -z "$(start_menu_entries)" ]] || fail "uninstalling left the program or its entry"
echo "PASS: the zip and the MSI hold and install the program"
