#!/usr/bin/env bash
# The zip holds one folder with the program as built, the README for Windows users and the
# licence. The MSI installs them into Program Files with a Start-menu entry that starts in the
# user's Documents and "Open with" for .mem files, and only on Windows 10 1607 or later; the
# installed program starts, also through Open with. A newer version, built from the same source
# with a higher number, replaces it and leaves one product; the older one is then refused;
# uninstalling leaves nothing of either.
# Usage: packages.sh TARVELO_EXE SESSION PROBE_EXE ZIP MSI SOURCE_DIR VERSION UPGRADE_CODE
source "$(dirname "$0")/lane.sh"
zip=$4 msi=$5 source_dir=$6 version=$7 upgrade_code=$8

folder=$(basename "$zip" .zip)
expected=("$folder/" "$folder/tarvelo.exe" "$folder/README.txt")
[[ -e "$source_dir/LICENSE" ]] && expected+=("$folder/LICENSE")
listed=$(cmake -E tar tf "$zip" | sort)
[[ "$listed" == "$(printf '%s\n' "${expected[@]}" | sort)" ]] || fail "the zip holds: $listed"
(cd "$SCRATCH" && cmake -E tar xf "$zip")
cmp -s "$SCRATCH/$folder/tarvelo.exe" "$TARVELO" || fail "the zip's tarvelo.exe is not the one built"
readme="$SCRATCH/$folder/README.txt"
[[ $(grep -c $'\r$' "$readme") == $(wc -l <"$readme") ]] || fail "README.txt has lines without CRLF"
for topic in "Windows 10 version 1607" "Documents folder" "another program holds open" \
    "tarvelo.exe --help" "Settings > Apps"; do
    grep -qF "$topic" "$readme" || fail "README.txt says nothing of '$topic'"
done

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
table() { # msi table: its rows, without the header's three lines
    msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4
}
table "$msi" Property | grep -qx $'ALLUSERS\t1' || fail "the MSI is not for all users"
[[ $(table "$msi" File | cut -f1,5) == *$'TarveloExe\t'"$version"* ]] \
    || fail "the File table gives tarvelo.exe no version $version: $(table "$msi" File)"
program_folder="$WINEPREFIX/drive_c/Program Files/Tarvelo"
program="$program_folder/tarvelo.exe"
programs_folders=("$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
    "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs")
start_menu_entries() {
    local folder
    for folder in "${programs_folders[@]}"; do
        [[ -e "$folder/Tarvelo.lnk" ]] && echo "$folder/Tarvelo.lnk"
    done
    return 0
}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The product codes in Add/Remove Programs that belong to Tarvelo, one a line.
installed_products() {
    wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
        /^HKEY/ { key = $0; sub(/.*\\/, "", key) }
        $1 == "DisplayName" && $3 == "Tarvelo" { print key }'
}
product_code() { # msi
    table "$1" Property | sed -n 's/^ProductCode\t//p'
}
# msiexec without a user interface, logged into the scratch folder.
msiexec_logged() { # log option msi
    wine msiexec "$2" "$(winepath -w "$3")" /qn /l*v "$(winepath -w "$SCRATCH/$1")"
}
# Why a logged msiexec failed, for the test's message: its status and the log's last lines.
msiexec_failure() { # status log
    echo "msiexec ended with status $1; the end of $2:"
    [[ -e "$SCRATCH/$2" ]] && tr -d '\0\r' <"$SCRATCH/$2" | grep -v '^[[:space:]]*$' | tail -n 12
}

# The installer takes the Windows build from the registry. Wine 8's prefix calls itself
# Windows 7 (build 7601), Wine 10's Windows 10: the installs here run with the build number
# of Windows 10 22H2, and one with that of 1511, just before the first build the program runs
# on, which is refused. The number is put back however the test ends.
version_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion'
build=$(wine reg query "$version_key" /v CurrentBuildNumber /reg:64 | tr -d '\r' \
    | awk '$1 == "CurrentBuildNumber" { print $3 }')
[[ -n "$build" ]] || fail "no CurrentBuildNumber in the registry"
set_build() {
    wine reg add "$version_key" /v CurrentBuildNumber /d "$1" /f /reg:64 >/dev/null
}
trap 'set_build "$build" || true; cleanup' EXIT
# Wine's installer writes no launch condition's message into its log, so the messages are read
# from the MSI's table.
conditions=$(table "$msi" LaunchCondition)
for condition in $'Installed OR WINDOWSBUILDNUMBER >= 14393\tTarvelo needs Windows 10 version 1607 (build 14393) or later.' \
    $'NOT WIX_DOWNGRADE_DETECTED\tA newer version of Tarvelo is already installed.'; do
    grep -qxF "$condition" <<<"$conditions" || fail "no launch condition '$condition': $conditions"
done
set_build 10586
refused=0
msiexec_logged old-windows.log /i "$msi" || refused=$?
((refused != 0)) || fail "the MSI installed on Windows 10 build 10586"
[[ ! -e "$program" && -z "$(installed_products)" ]] || fail "the refused install left the program"
set_build 19045

msiexec_logged install.log /i "$msi" \
    || fail "the MSI did not install: $(msiexec_failure $? install.log)"
[[ -f "$program" ]] || fail "no program in Program Files"
cmp -s "$program" "$TARVELO" || fail "the installed program is not the one built"
cmp -s "$program_folder/README.txt" "$readme" || fail "the MSI's README.txt is not the zip's"
entry=$(start_menu_entries | head -n1)
[[ -n "$entry" ]] || fail "no Start-menu entry: $(find "$WINEPREFIX/drive_c" -name '*.lnk')"
documents=$(probe documents | tr -d '\r')
shortcut=$(probe shortcut "$(winepath -w "$entry")" | tr -d '\r')
[[ "$shortcut" == "target \"C:\\Program Files\\Tarvelo\\tarvelo.exe\""$'\n'"folder \"${documents%\\}"* ]] \
    || fail "the Start-menu entry does not start the program in $documents: $shortcut"
[[ $(installed_products) == "$(product_code "$msi")" ]] \
    || fail "Add/Remove Programs holds: $(installed_products)"
location=$(wine reg query "$uninstall_key\\$(product_code "$msi")" /v InstallLocation | tr -d '\r')
[[ "$location" == *'C:\Program Files\Tarvelo\'* ]] || fail "no InstallLocation: $location"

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

# The same source with a higher version, as the next release would be built.
IFS=. read -r major minor patch tweak <<<"$version"
newer_version="$major.$minor.$((patch + 1)).$tweak"
newer="$SCRATCH/newer"
cmake -S "$source_dir" -B "$newer" -G Ninja --toolchain "$source_dir/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTARVELO_VERSION="$newer_version" \
    >"$SCRATCH/newer-build.log" 2>&1 \
    && cmake --build "$newer" --target package-windows >>"$SCRATCH/newer-build.log" 2>&1 \
    || fail "the newer version did not build: $(tail -n 20 "$SCRATCH/newer-build.log")"
newer_msi="$newer/tarvelo-$newer_version-windows-x64.msi"
[[ $(table "$newer_msi" Property | sed -n 's/^UpgradeCode\t//p') == "{$upgrade_code}" ]] \
    || fail "the newer MSI has another UpgradeCode"
[[ $(product_code "$newer_msi") != "$(product_code "$msi")" ]] \
    || fail "the newer MSI has the same ProductCode"

msiexec_logged upgrade.log /i "$newer_msi" \
    || fail "the newer MSI did not install over the older: $(msiexec_failure $? upgrade.log)"
[[ $(installed_products) == "$(product_code "$newer_msi")" ]] \
    || fail "after the upgrade Add/Remove Programs holds: $(installed_products)"
cmp -s "$program" "$newer/tarvelo.exe" || fail "the upgrade did not put the newer program in place"
[[ $(probe version "$(winepath -w "$program")" | head -n1 | tr -d '\r') == "file $newer_version "* ]] \
    || fail "the installed program is not version $newer_version"
[[ $(start_menu_entries | wc -l) == 1 ]] || fail "the upgrade left $(start_menu_entries | wc -l) entries"
registry_holds "${open_with_values[@]}" "${others_values[@]}"

downgraded=0
msiexec_logged downgrade.log /i "$msi" || downgraded=$?
((downgraded != 0)) || fail "the older MSI installed over the newer"
cmp -s "$program" "$newer/tarvelo.exe" || fail "the refused downgrade changed the program"

msiexec_logged uninstall.log /x "$newer_msi" \
    || fail "the MSI did not uninstall: $(msiexec_failure $? uninstall.log)"
[[ ! -e "$program_folder" ]] || fail "uninstalling left $(find "$program_folder")"
[[ -z "$(start_menu_entries)" ]] || fail "uninstalling left the Start-menu entry"
[[ -z "$(installed_products)" ]] || fail "uninstalling left in Add/Remove Programs: $(installed_products)"
! wine reg query "$classes\\$progid" >/dev/null 2>&1 || fail "uninstalling left $progid"
[[ -z "$(registry_value ".mem\OpenWithProgids" "$progid")" ]] || fail "uninstalling left $progid in .mem"
registry_holds "${others_values[@]}"
wine reg delete "$classes\.mem" /f >/dev/null
echo "PASS: the zip and the MSI hold and install the program, with Open with for a card; $newer_version upgrades $version in place"
