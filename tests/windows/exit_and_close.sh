#!/usr/bin/env bash
# Exit, the close box and Alt+F4 each end the program with status 0, also while the path boxes
# hold typed text, and write nothing; a close while a failure is shown (End task, an installer
# closing programs) ends it with the failure's status 1.
source "$(dirname "$0")/lane.sh"

for way in exit-button close-box close-key; do
    start_windows_tarvelo
    probe set-text "$TEXT1" typed.mcr
    probe set-text "$TEXT2" typed.mem
    case $way in
        exit-button) click_control_number "$COMMAND4" ;;
        close-box)
            read -r x y < <(probe close-box)
            xdotool mousemove "$x" "$y" click 1
            ;;
        close-key)
            W=$(wait_for_window Tarvelo)
            xdotool windowactivate --sync "$W" key alt+F4
            ;;
    esac
    wait_for_exit
    ((EXIT_STATUS == 0)) || fail "$way ended the program with status $EXIT_STATUS"
done
written=$(find "$SCRATCH" -mindepth 1 -maxdepth 1 ! -name home ! -name runtime)
[[ -z "$written" ]] || fail "files were written: $written"

start_windows_tarvelo
click_control_number "$COMMAND3"
probe message >/dev/null || fail "Convert with the prompts showed no failure"
probe close
wait_for_exit
((EXIT_STATUS == 1)) || fail "a close during the failure's message ended with status $EXIT_STATUS"
echo "PASS: Exit, the close box and Alt+F4 end the program with status 0, and a failure with 1"
