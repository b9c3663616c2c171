#!/usr/bin/env bash
# The zip holds one folder with the program as built, the README for Windows users and the
# licence. The MSI installs them into Program Files with a Start-menu entry that starts in the
# user's Documents and "Open with" for .mem files, and only on Windows 10 1607 or later; the
# installed program starts, also through Open with; Add/Remove Programs gets its icon, size and
# no Change button. A newer version, built from the same source with a higher number
# (newer_package.sh), replaces an install in a folder of the user's choosing there and leaves
# one product; the older one is then refused; uninstalling leaves nothing of either.
# Usage: packages.sh TARVELO_EXE SESSION PROBE_EXE ZIP MSI SOURCE_DIR VERSION UPGRADE_CODE ICON
#        NEWER_FOLDER (made by newer_package.sh)
source "$(dirname "$0")/lane.sh"
zip=$4 msi=$5 source_dir=$6 version=$7 upgrade_code=$8 icon=$9 newer=${10}

folder=$(basename "$zip" .zip)
expected=("$folder/" "$folder/tarvelo.exe" "$folder/README.txt")
[[ -e "$source_dir/LICENSE" ]] && expected+=("$folder/LICENSE.txt")
listed=$(cmake -E tar tf "$zip" | sort)
[[ "$listed" == "$(printf '%s\n' "${expected[@]}" | sort)" ]] || fail "the zip holds: $listed"
(cd "$SCRATCH" && cmake -E tar xf "$zip")
cmp -s "$SCRATCH/$folder/tarvelo.exe" "$TARVELO" || fail "the zip's tarvelo.exe is not the one built"
[[ ! -e "$source_dir/LICENSE" ]] || cmp -s "$SCRATCH/$folder/LICENSE.txt" "$source_dir/LICENSE" \
    || fail "the zip's LICENSE.txt is not LICENSE"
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
# The values that point Open with at the program in the Windows folder $1.
open_with_values() {
    local installed="\"$1\\tarvelo.exe\""
    printf '%s\n' "$progid||REG_SZ VGS memory card" "$progid\DefaultIcon||REG_SZ $installed,0" \
        "$progid\shell\open|FriendlyAppName|REG_SZ Tarvelo" \
        "$progid\shell\open\command||REG_SZ $installed \"%1\"" ".mem\OpenWithProgids|$progid|REG_SZ "
}
# What was there before and stays: the other program's.
others_values=(
    ".mem||REG_SZ $other"
    ".mem\OpenWithProgids|$other|REG_SZ "
)
# Prints "TYPE DATA" of value $2 (the default when empty) of key $1 (under Classes unless it
# starts with HKLM), or nothing.
registry_value() {
    local which=(/ve) key=$1
    [[ -n $2 ]] && which=(/v "$2")
    [[ $key == HKLM* ]] || key="$classes\\$key"
    wine reg query "$key" "${which[@]}" 2>/dev/null | tr -d '\r' \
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

# What administrators look for, in the MSI's tables: a package for all users (Program Files and
# the common Start menu; Wine's installer puts the entry into the user's own Start menu all the
# same, so either place is taken here), the program's version, the licence named .txt, and for
# Add/Remove Programs the program's icon, the installed size in KiB and no Change button.
table() { # msi table: its rows, without the header's three lines
    msiinfo export "$1" "$2" | tr -d '\r' | tail -n +4
}
size_in_kib() { # folder: its files' size added up, in KiB
    echo $(( ($(cat "$1"/* | wc -c) + 1023) / 1024 ))
}
properties=$(table "$msi" Property)
for property in ALLUSERS$'\t'1 ARPPRODUCTICON$'\t'tarvelo.ico ARPNOMODIFY$'\t'1 \
    ARPSIZE$'\t'"$(size_in_kib "$SCRATCH/$folder")"; do
    grep -qxF "$property" <<<"$properties" || fail "the MSI's Property table has no '$property': $properties"
done
[[ $(table "$msi" File | cut -f1,5) == *$'TarveloExe\t'"$version"* ]] \
    || fail "the File table gives tarvelo.exe no version $version: $(table "$msi" File)"
[[ ! -e "$source_dir/LICENSE" || $(table "$msi" File | cut -f1,3) == *$'LicenseFile\tLICENSE.txt'* ]] \
    || fail "the MSI does not install LICENSE.txt: $(table "$msi" File)"
msiinfo extract "$msi" Icon.tarvelo.ico | cmp -s - "$icon" || fail "the MSI's icon is not tarvelo.ico"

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
# msiexec without a user interface, logged into the scratch folder, with any properties after.
msiexec_logged() { # log option msi [PROPERTY=VALUE...]
    wine msiexec "$2" "$(winepath -w "$3")" /qn /l*v "$(winepath -w "$SCRATCH/$1")" "${@:4}"
}
# Why a logged msiexec failed, for the test's message: its status and the log's last lines.
msiexec_failure() { # status log
    echo "msiexec ended with status $1; the end of $2:"
    [[ -e "$SCRATCH/$2" ]] && tr -d '\0\r' <"$SCRATCH/$2" | grep -v '^[[:space:]]*$' | tail -n 12
}
# The Linux path of Windows folder $1.
unix_folder() {
    winepath -u "$1" 2>/dev/null
}

# Fails unless the product of $1 is installed, alone, in Windows folder $2 with just the files of
# folder $3 as they were packed, and everything points there: the Start-menu entry (starting in
# Documents), Open with, and Add/Remove Programs with the icon, size and no Change button.
installed_in() { # msi folder packed_folder
    local place file
    place=$(unix_folder "$2")
    [[ $(cd "$place" && ls) == "$(cd "$3" && ls)" ]] || fail "$2 holds: $(cd "$place" && ls)"
    for file in "$3"/*; do
        cmp -s "$place/${file##*/}" "$file" || fail "$2 has another ${file##*/} than the package"
    done
    [[ $(start_menu_entries | wc -l) == 1 ]] || fail "there are $(start_menu_entries | wc -l) Start-menu entries"
    local documents shortcut
    documents=$(probe documents | tr -d '\r')
    shortcut=$(probe shortcut "$(winepath -w "$(start_menu_entries)")" | tr -d '\r')
    [[ "$shortcut" == "target \"$2\\tarvelo.exe\""$'\n'"folder \"${documents%\\}"* ]] \
        || fail "the Start-menu entry does not start $2\\tarvelo.exe in $documents: $shortcut"
    local values
    mapfile -t values < <(open_with_values "$2")
    registry_holds "${values[@]}" "${others_values[@]}"
    local code product
    code=$(product_code "$1")
    [[ $(installed_products) == "$code" ]] || fail "Add/Remove Programs holds: $(installed_products)"
    product="$uninstall_key\\$code"
    registry_holds "$product|InstallLocation|REG_SZ $2\\" "$product|NoModify|REG_DWORD 0x1" \
        "$product|Size|REG_SZ $(size_in_kib "$3")"
    # Wine keeps the product's icon where Add/Remove Programs reads it, named by the product
    # code; it writes no DisplayIcon.
    local product_icon
    product_icon=$(wine reg query 'HKLM\Software\Classes\Installer\Products' /s /v ProductIcon \
        2>/dev/null | tr -d '\r' | sed -n 's/^ *ProductIcon *REG_SZ *//p' | grep -F "\\$code\\")
    cmp -s "$(unix_folder "$product_icon")" "$icon" \
        || fail "Add/Remove Programs has no icon of Tarvelo: '$product_icon'"
}
# Fails unless uninstalling left nothing of the program in Windows folder $1.
nothing_left() {
    [[ ! -e "$(unix_folder "$1")" ]] || fail "uninstalling left $(find "$(unix_folder "$1")")"
    [[ -z "$(start_menu_entries)" ]] || fail "uninstalling left the Start-menu entry"
    [[ -z "$(installed_products)" ]] || fail "uninstalling left in Add/Remove Programs: $(installed_products)"
    ! wine reg query "$classes\\$progid" >/dev/null 2>&1 || fail "uninstalling left $progid"
    ! wine reg query 'HKLM\Software\Tarvelo' >/dev/null 2>&1 || fail "uninstalling left the install folder"
    [[ -z "$(registry_value ".mem\OpenWithProgids" "$progid")" ]] || fail "uninstalling left $progid in .mem"
    registry_holds "${others_values[@]}"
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
program_files='C:\Program Files\Tarvelo'
set_build 10586
refused=0
msiexec_logged old-windows.log /i "$msi" || refused=$?
((refused != 0)) || fail "the MSI installed on Windows 10 build 10586"
[[ ! -e "$(unix_folder "$program_files")" && -z "$(installed_products)" ]] \
    || fail "the refused install left the program"
set_build 19045

msiexec_logged install.log /i "$msi" \
    || fail "the MSI did not install: $(msiexec_failure $? install.log)"
installed_in "$msi" "$program_files" "$SCRATCH/$folder"
program="$(unix_folder "$program_files")/tarvelo.exe"
TARVELO=$program start_windows_tarvelo
click_control_number "$COMMAND4"
wait_for_exit
((EXIT_STATUS == 0)) || fail "the installed program ended with status $EXIT_STATUS"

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
msiexec_logged uninstall.log /x "$msi" \
    || fail "the MSI did not uninstall: $(msiexec_failure $? uninstall.log)"
nothing_left "$program_files"

# The same source with a higher version, as the next release would be built.
IFS=. read -r major minor patch tweak <<<"$version"
newer_version="$major.$minor.$((patch + 1)).$tweak"
newer_msi="$newer/tarvelo-$newer_version-windows-x64.msi"
[[ $(table "$newer_msi" Property | sed -n 's/^UpgradeCode\t//p') == "{$upgrade_code}" ]] \
    || fail "the newer MSI has another UpgradeCode"
[[ $(product_code "$newer_msi") != "$(product_code "$msi")" ]] \
    || fail "the newer MSI has the same ProductCode"

# Installed in a folder of the user's choosing, the upgrade replaces it there. (The folder has no
# blank: Wine 10's msiexec ended with status 1639, an invalid command line, for a property whose
# value held one, as one argument or in inner quotes. The default install above covers Program
# Files' blank.)
chosen='C:\Apps\Tarvelo'
msiexec_logged install-chosen.log /i "$msi" "INSTALLDIR=$chosen" \
    || fail "the MSI did not install into $chosen: $(msiexec_failure $? install-chosen.log)"
installed_in "$msi" "$chosen" "$SCRATCH/$folder"
msiexec_logged upgrade.log /i "$newer_msi" \
    || fail "the newer MSI did not install over the older: $(msiexec_failure $? upgrade.log)"
installed_in "$newer_msi" "$chosen" "$newer/packaging/zip/tarvelo-$newer_version-windows-x64"
[[ ! -e "$(unix_folder "$program_files")" ]] || fail "the upgrade installed into $program_files"
program="$(unix_folder "$chosen")/tarvelo.exe"
[[ $(probe version "$(winepath -w "$program")" | head -n1 | tr -d '\r') == "file $newer_version "* ]] \
    || fail "the installed program is not version $newer_version"

downgraded=0
msiexec_logged downgrade.log /i "$msi" || downgraded=$?
((downgraded != 0)) || fail "the older MSI installed over the newer"
cmp -s "$program" "$newer/tarvelo.exe" || fail "the refused downgrade changed the program"

msiexec_logged uninstall-newer.log /x "$newer_msi" \
    || fail "the newer MSI did not uninstall: $(msiexec_failure $? uninstall-newer.log)"
nothing_left "$chosen"
wine reg delete "$classes\.mem" /f >/dev/null
echo "PASS: the zip and the MSI hold and install the program, with Open with for a card; $newer_version upgrades $version in place, in the folder chosen for it"
