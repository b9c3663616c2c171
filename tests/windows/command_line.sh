#!/usr/bin/env bash
# The built program's command line under Wine, with its standard output and error in files (as a
# redirection at a command prompt hands them over): help (also asked for the Windows ways), the
# version and a wrong command line are answered there with the Linux program's statuses and
# texts, an unknown option named with its dashes, in lines that end in "\r\n"; no window opens.
# Usage: command_line.sh TARVELO_EXE SESSION PROBE_EXE SHORT_VERSION
source "$(dirname "$0")/lane.sh"
version=$4

hint="Try 'tarvelo --help' for more information."
# Windows text files end their lines in "\r\n", and so do the program's answers written to one.
crlf=$'\r\n'
help_pattern="Usage: tarvelo \[options\] \[FILE\]${crlf}Converts VGS memory cards to Psemu memory cards.${crlf}*${crlf}  -h, --help, /?  Shows this help and exits. So do -?, /h and /help.${crlf}  -v, --version  *${crlf}Arguments:${crlf}  FILE  *"

COMMAND_LINE_RUNNER=(timeout 20 wine)

for help in --help /? -? /h /help /HELP; do
    check_command_line 0 "$help_pattern" "" "$help"
done
# Every line, the last one too.
[[ $(grep -c $'\r$' "$SCRATCH/stdout") == $(wc -l <"$SCRATCH/stdout") ]] \
    || fail "the help has lines without \\r\\n:"$'\n'"$(grep -vn $'\r$' "$SCRATCH/stdout")"
check_command_line 0 "tarvelo $version"$'\r' "" --version
check_command_line 0 "tarvelo $version"$'\r' "" -v
check_command_line 2 "" "tarvelo: Unknown option '--carte-mémoire'.${crlf}$hint"$'\r' --carte-mémoire
check_command_line 2 "" "tarvelo: Unknown option '--bogus'.${crlf}$hint"$'\r' --bogus
check_command_line 2 "" "tarvelo: only one card file can be given, not 2.${crlf}$hint"$'\r' a.mem "b c.mem"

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
