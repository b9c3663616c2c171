#!/usr/bin/env bash
# The built program's command line under Wine, with its standard output and error in files (as a
# redirection at a command prompt hands them over): help, the version and a wrong command line
# are answered there with the Linux program's texts and statuses, and no window is opened.
# Usage: command_line.sh TARVELO_EXE SESSION PROBE_EXE SHORT_VERSION
source "$(dirname "$0")/lane.sh"
version=$4

hint="Try 'tarvelo --help' for more information."
help_pattern="Usage: tarvelo \[options\] \[FILE\]"$'\n'"Converts VGS memory cards to Psemu memory cards."$'\n'"*"$'\n'"  -h, --help, /?  *"$'\n'"  -v, --version  *"$'\n'"Arguments:"$'\n'"  FILE  *"

# Wine writes "\n" as the program gave it to a file; a console would show "\r\n".
COMMAND_LINE_RUNNER=(timeout 20 wine)

check_command_line 0 "$help_pattern" "" --help
check_command_line 0 "$help_pattern" "" /?
check_command_line 0 "tarvelo $version" "" --version
check_command_line 0 "tarvelo $version" "" -v
check_command_line 2 "" "tarvelo: Unknown option 'carte-mémoire'."$'\n'"$hint" --carte-mémoire
check_command_line 2 "" "tarvelo: only one card file can be given, not 2."$'\n'"$hint" a.mem "b c.mem"

# An output that takes nothing (a full disk, a reader that has gone) gets a write error on the
# standard error, and the program fails.
for option in --help --version; do
    for output in full closed-pipe; do
        status=0
        case $output in
            full) (cd "$SCRATCH" && timeout 20 wine "$TARVELO" "$option") >/dev/full 2>"$SCRATCH/stderr" || status=$? ;;
            closed-pipe)
                # A pipe whose reader has ended before the program starts.
                exec {pipe}> >(:)
                wait $!
                (cd "$SCRATCH" && timeout 20 wine "$TARVELO" "$option") 1>&"$pipe" 2>"$SCRATCH/stderr" || status=$?
                exec {pipe}>&-
                ;;
        esac
        ((status == 2)) || fail "$option to a $output output: status $status, not 2"
        [[ $(cat "$SCRATCH/stderr") == "tarvelo: write error: "?* ]] \
            || fail "$option to a $output output: stderr is: $(cat "$SCRATCH/stderr")"
        echo "PASS: $option to a $output output -> 2, $(cat "$SCRATCH/stderr")"
    done
done
