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

# check STATUS STDOUT_PATTERN STDERR_PATTERN ARGUMENT...
check() {
    local status=$1 stdout_pattern=$2 stderr_pattern=$3
    shift 3
    local actual=0 description="tarvelo $*"
    (cd "$SCRATCH" && exec env -u DISPLAY -u WAYLAND_DISPLAY "$TARVELO" "$@") \
        >"$SCRATCH/stdout" 2>"$SCRATCH/stderr" || actual=$?
    ((actual == status)) || fail "$description: status $actual, not $status; stderr: $(cat "$SCRATCH/stderr")"
    # shellcheck disable=SC2053 # the right sides are patterns
    [[ "$(cat "$SCRATCH/stdout")" == $stdout_pattern ]] \
        || fail "$description: stdout is:"$'\n'"$(cat "$SCRATCH/stdout")"
    # shellcheck disable=SC2053
    [[ "$(cat "$SCRATCH/stderr")" == $stderr_pattern ]] \
        || fail "$description: stderr is:"$'\n'"$(cat "$SCRATCH/stderr")"
    echo "PASS: $description -> $status"
}

check 0 "$help_pattern" "" --help
check 0 "$help_pattern" "" -h
check 0 "tarvelo $version" "" --version
check 0 "tarvelo $version" "" -v
check 2 "" "tarvelo: Unknown option 'bogus'."$'\n'"$hint" --bogus
check 2 "" "tarvelo: Unknown option 'carte-mémoire'."$'\n'"$hint" --carte-mémoire
check 2 "" "tarvelo: Unknown option 'platform'."$'\n'"$hint" -platform xcb
check 2 "" "tarvelo: only one card file can be given, not 2."$'\n'"$hint" a.mem "b c.mem"
# A card file is taken, and then the window needs the display that is not there.
check 2 "" "tarvelo: *display*" "carte mémoire.mem"
! compgen -G "$SCRATCH/core*" >/dev/null || fail "a core file was left"
