#!/usr/bin/env bash
# Runs a Windows program under Wine in the lane's shared session (see session.sh), for CTest as
# the emulator of every cross-built test.
# Usage: wine.sh SESSION_FOLDER PROGRAM.exe [ARGUMENT...]
set -euo pipefail
[[ -f "$1/env" ]] || { echo "FAIL: no Wine session in $1 (run the windows_session test)" >&2; exit 1; }
# shellcheck source=/dev/null
source "$1/env"
shift
exec wine "$@"
