#!/usr/bin/env bash
# A screen reader hears the error box as an alert with its message, as it hears a standard
# message box: over AT-SPI, on a private session bus with its own accessibility bus, the box is
# an object of role "alert" named "Tarvelo", whose description is the message it shows.
source "$(dirname "$0")/desktop.sh"

launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $launcher ]] || fail "at-spi-bus-launcher is missing (scripts/install-deps.sh test)"
# Debian's own Python, which python3-gi belongs to, whatever else PATH finds first.
python=/usr/bin/python3
"$python" -c 'from gi.repository import Gio' 2>/dev/null \
    || fail "python3-gi is missing (scripts/install-deps.sh test)"

start_desktop
start_session_bus
"$launcher" --launch-immediately >/dev/null 2>&1 &
remember_process $!
wait_until 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress || fail "the accessibility bus did not start"
# As a screen reader that runs turns it on for every program.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

start_tarvelo
W=$(wait_for_window Tarvelo)
wait_for_focus "$W"
click_control "$W" Command3 # Convert with the prompts as paths fails
MESSAGE=$(wait_for_other_window Tarvelo "$W")
wait_for_focus "$MESSAGE"

message="There is no file at \"Select VGS Card >>>>\". \"Select VGS Card >>>>\" is a relative path, taken in the folder \"$(cd "$SCRATCH" && pwd -P)\"."
# A top-level object of the program with the role ATSPI_ROLE_ALERT (2), named "Tarvelo", whose
# description is the message.
has_alert() {
    "$python" "$(dirname "$0")/accessible_tree.py" tarvelo >"$SCRATCH/tree" 2>&1 \
        && MESSAGE_TEXT=$message awk -F'\t' '
            /^  [^ ]/ && $1 == "  2" && $3 == "Tarvelo" && $4 == ENVIRON["MESSAGE_TEXT"] { found = 1 }
            END { exit !found }' "$SCRATCH/tree"
}
wait_until 10 has_alert || fail "no alert with the message over AT-SPI; found:"$'\n'"$(cat "$SCRATCH/tree")"

xdotool key Return
wait_for_exit
((EXIT_STATUS == 1)) || fail "after the failure the program ended with status $EXIT_STATUS"
echo "PASS: $(grep -P '^  2\t' "$SCRATCH/tree")"
