#!/usr/bin/env bash
# The command line of the built program, with no display at all: help, the version and a wrong
# command line are answered before a display is needed, so no window is ever opened. Each case
# gives the arguments, the exit status, stdout and stderr.
# Usage: command_line.sh PROGRAM SHORT_VERSION
source "$(dirname "$0")/desktop.sh"
version=$2

hint="Try 'tarvelo --help' for more information."
# A pattern: the usage line, the description, then both options with their texts.
help_pattern="Usage: tarvelo \[options\] \[FILE\]"$'\n'"Converts VGS memory cards to Psemu memory cards."$'\n'"*"$'\n'"  -h, --help  *"$'\n'"  -v, --version  *"$'\n'"Arguments:"$'\n'"  FILE  *"

# Neither display is there: the answers must come before one is needed.
COMMAND_LINE_RUNNER=(env -u DISPLAY -u WAYLAND_DISPLAY)

check_command_line 0 "$help_pattern" "" --help
check_command_line 0 "$help_pattern" "" -h
check_command_line 0 "tarvelo $version" "" --version
check_command_line 0 "tarvelo $version" "" -v
check_command_line 2 "" "tarvelo: Unknown option 'bogus'."$'\n'"$hint" --bogus
check_command_line 2 "" "tarvelo: Unknown option 'carte-mémoire'."$'\n'"$hint" --carte-mémoire
check_command_line 2 "" "tarvelo: Unknown option 'platform'."$'\n'"$hint" -platform xcb
check_command_line 2 "" "tarvelo: only one card file can be given, not 2."$'\n'"$hint" a.mem "b c.mem"
# Help and the version that cannot be written say why and fail, like any other output that is
# lost: each case gives the redirection of stdout, and the system's reason.
write_errors=(
    ">/dev/full|No space left on device"
    ">&-|Bad file descriptor"
)
for case in "${write_errors[@]}"; do
    # The program runs with its stdout redirected so by an inner shell.
    COMMAND_LINE_RUNNER=(env -u DISPLAY -u WAYLAND_DISPLAY bash -c "exec \"\$@\" ${case%%|*}" -)
    for option in --help --version; do
        check_command_line 2 "" "tarvelo: write error: ${case#*|}" "$option"
    done
done
COMMAND_LINE_RUNNER=(env -u DISPLAY -u WAYLAND_DISPLAY)

# A card file is taken, and then the window needs the display that is not there.
check_command_line 2 "" "tarvelo: *display*" "carte mémoire.mem"
! compgen -G "$SCRATCH/core*" >/dev/null || fail "a core file was left"
