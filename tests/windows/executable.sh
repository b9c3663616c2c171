#!/usr/bin/env bash
# tarvelo.exe stands alone: it imports only DLLs that come with Windows, and of those only what
# the window needs to show. It carries the version resource with the project's version,
# description, company and copyright, its icon at 16, 32, 48 and 256 pixels in 32-bit colour, a
# manifest that takes long paths, and the PE header's mark for Remote Desktop sessions and its
# sections aligned in the file as in memory, one page each.
# Usage: executable.sh TARVELO_EXE SESSION PROBE_EXE VERSION DESCRIPTION COMPANY COPYRIGHT
source "$(dirname "$0")/lane.sh"
version=$4 description=$5 company=$6 copyright=$7

# Every imported DLL, with all it imports in turn, loads before the window shows: the common
# dialogs and the shell are loaded when first used. COM is there from the start, for the dialog
# and for the accessible names, whose service is loaded when a screen reader first asks. All
# come with Windows.
start_dlls='^(kernel32|user32|gdi32|comctl32|ole32|msvcrt)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$TARVELO" | sed -n 's/^\s*DLL Name: //p')
[[ -n "$imports" ]] || fail "no imports found"
others=$(tr '[:upper:]' '[:lower:]' <<<"$imports" | grep -Ev "$start_dlls" || true)
[[ -z "$others" ]] || fail "tarvelo.exe imports more than the window needs at start: $others"

IFS=. read -r major minor _ <<<"$version"
short=$(printf '%d.%02d' "$major" "$minor")
expected="file $version product $version
CompanyName \"$company\"
FileDescription \"$description\"
FileVersion \"$short\"
InternalName \"tarvelo\"
LegalCopyright \"Copyright (c) $copyright\"
OriginalFilename \"tarvelo.exe\"
ProductName \"Tarvelo\"
ProductVersion \"$short\""
actual=$(probe version "$(winepath -w "$TARVELO")")
[[ "$actual" == "$expected" ]] || fail "the version resource differs:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"
icons=$(probe icons "$(winepath -w "$TARVELO")" | tr -d '\r')
[[ "$icons" == $'16x16 32-bit\n32x32 32-bit\n48x48 32-bit\n256x256 32-bit' ]] \
    || fail "the icon's images are: $icons"
manifest=$(probe manifest "$(winepath -w "$TARVELO")" | tr -d '\r\n ')
[[ "$manifest" == *'<longPathAwarexmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>'* ]] \
    || fail "the manifest does not declare the program aware of long paths"
[[ $(x86_64-w64-mingw32-objdump -p "$TARVELO") == *$'\n'*TERMINAL_SERVICE_AWARE* ]] \
    || fail "the PE header does not mark the program aware of Remote Desktop sessions (--tsaware)"
[[ $(x86_64-w64-mingw32-objdump -p "$TARVELO") == *$'\n'FileAlignment*00001000$'\n'* ]] \
    || fail "the sections are not page-aligned in the file (--file-alignment=4096)"
echo "PASS: tarvelo.exe needs only ${imports//$'\n'/ } and carries version $short"
