#!/usr/bin/env bash
# The Windows lane's shared session, made once for all its tests: an X server with openbox and a
# Wine prefix with a running Wine server and desktop, all in FOLDER, which `stop` removes again.
# The tests read FOLDER/env. DPI, if given, is the screen's resolution in dots per inch.
# Usage: session.sh start FOLDER PROBE_EXE [DPI] | session.sh stop FOLDER
set -euo pipefail
source "$(dirname "$0")/../desktop/processes.sh"

action=$1
folder=$2
probe=${3:-}
dpi=${4:-}

stop() {
    if [[ -f "$folder/env" ]]; then
        # shellcheck source=/dev/null
        source "$folder/env"
        # The server writes the registry out as it ends: the prefix goes only after that.
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
        local process
        [[ -f "$folder/processes" ]] && while read -r process; do
            end_process "$process"
        done <"$folder/processes"
        [[ -f "$folder/other-volume" ]] && rm -rf "$(cat "$folder/other-volume")"
    fi
    rm -rf "$folder"
}

fail() {
    echo "FAIL: $*" >&2
    [[ -f "$folder/wineboot.log" ]] && cat "$folder/wineboot.log" >&2
    stop
    exit 1
}

wait_for() {
    local deadline=$((SECONDS + 30))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

start() {
    stop
    mkdir -p "$folder/home" "$folder/runtime" "$folder/prefix"
    chmod 700 "$folder/runtime"
    # Every background process lets go of CTest's output, or CTest would wait for it.
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$folder/display" \
        </dev/null >/dev/null 2>&1 &
    process_record $! >>"$folder/processes"
    wait_for test -s "$folder/display" || fail "Xvfb did not start"
    cat >"$folder/env" <<END
export DISPLAY=:$(head -n1 "$folder/display")
export HOME='$folder/home' XDG_RUNTIME_DIR='$folder/runtime' XDG_CONFIG_HOME='$folder/home/.config'
export WINEPREFIX='$folder/prefix' WINEARCH=win64 WINEDEBUG=-all
# No session bus is started on the side for Wine's hardware detection.
export DBUS_SESSION_BUS_ADDRESS=disabled:
# No menu entries on the Linux side, and no offer to install .NET or the HTML engine.
export WINEDLLOVERRIDES='winemenubuilder.exe=d;mscoree=d;mshtml=d'
END
    # shellcheck source=/dev/null
    source "$folder/env"
    openbox --sm-disable --startup "touch '$folder/openbox-ready'" </dev/null >/dev/null 2>&1 &
    process_record $! >>"$folder/processes"
    wait_for test -e "$folder/openbox-ready" || fail "openbox did not start"
    # One Wine server for the whole lane, kept until `stop`: each test starts at once.
    wineserver -p </dev/null >/dev/null 2>&1
    wineboot -i </dev/null >"$folder/wineboot.log" 2>&1 || fail "wineboot failed"
    if [[ -n $dpi ]]; then
        # Set before the session starts, as Windows takes a new resolution at the next sign-in.
        # Changed under a running session, Wine 10 scales the next program's window frame but
        # still gives its window the session's old resolution (GetDpiForWindow), so that a
        # program sized by the documented calls keeps its old sizes; Wine 8 takes the change
        # whole. wineboot starts the new session's services, which Wine's desktop waits for.
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
            </dev/null >/dev/null 2>&1 || fail "cannot set the resolution"
        wineserver -k
        wineserver -w
        wineserver -p </dev/null >/dev/null 2>&1
        wineboot </dev/null >>"$folder/wineboot.log" 2>&1 || fail "wineboot failed"
    fi
    # Wine's desktop goes when its last window does, and each start that brings it up again waits
    # some 10 seconds for a service that never answers. A hidden window keeps it up until `stop`;
    # made at once, while wineboot's desktop is still there, it costs no wait either.
    wine "$probe" keep-desktop </dev/null >"$folder/desktop-ready" 2>/dev/null &
    process_record $! >>"$folder/processes"
    wait_for grep -qx ready "$folder/desktop-ready" || fail "Wine's desktop did not come up"

    # Drive D: on another Linux file system than C:, for the core's test of a move between
    # volumes (Wine makes two drive letters on one file system one volume).
    local other
    other=$(mktemp -d /dev/shm/tarvelo-wine.XXXXXX) || fail "no folder in /dev/shm"
    echo "$other" >"$folder/other-volume"
    [[ $(stat -c %d "$other") != $(stat -c %d "$WINEPREFIX/drive_c") ]] \
        || fail "/dev/shm is on the same file system as $WINEPREFIX"
    ln -s "$other" "$WINEPREFIX/dosdevices/d:"
    printf '%s\n' "export TARVELO_TEST_OTHER_VOLUME='D:\\'" >>"$folder/env"
    echo "PASS: Wine prefix and X server ready in $folder ($DISPLAY)"
}

case $action in
    start) [[ -n $probe ]] || { echo "usage: $0 start FOLDER PROBE_EXE [DPI]" >&2; exit 2; }; start ;;
    stop) stop ;;
    *) echo "usage: $0 start FOLDER PROBE_EXE [DPI] | $0 stop FOLDER" >&2; exit 2 ;;
esac
