#!/usr/bin/env bash
# clang-tidy (.clang-tidy) and cppcheck over the project's own sources, in parallel. Generated
# files (moc, rcc) and third-party headers are left out. Any finding fails.
# With WINDOWS_BUILD_DIR (the windows preset's build) cppcheck also reads the Windows build's own
# sources: the Win32 front-end, its lane and the core's Windows parts. (clang-tidy does not: it
# cannot parse MinGW's headers.)
# Usage: scripts/lint.sh BUILD_DIR [WINDOWS_BUILD_DIR]   (configured, with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=$(realpath "${1:?usage: $0 BUILD_DIR}")
WINDOWS_BUILD=${2:+$(realpath "$2")}
JOBS=${JOBS:-$(nproc)}
OWN="^$ROOT/(app|cards|interface|tests|bench|fuzz)/"
WINDOWS_OWN="^$ROOT/(cards|interface|windows|tests)/"

# own_database SOURCE_JSON LINT_DIR PATTERN: a compile database holding only our own translation
# units (the files PATTERN matches), in LINT_DIR. cppcheck gets a copy in LINT_DIR/cppcheck
# without the moc output folders: it would read the generated code, which needs Qt's own
# headers, which it does not read.
own_database() {
    mkdir -p "$2"
    python3 - "$@" <<'PY'
import json, os, re, sys
source, target, own = sys.argv[1], sys.argv[2], re.compile(sys.argv[3])
entries = [e for e in json.load(open(source)) if own.match(e["file"])]
if not entries:
    sys.exit("no sources of our own in " + source)
json.dump(entries, open(os.path.join(target, "compile_commands.json"), "w"), indent=1)
for e in entries:
    e["command"] = " ".join(a for a in e["command"].split() if not a.endswith("_autogen/include"))
os.makedirs(os.path.join(target, "cppcheck"), exist_ok=True)
json.dump(entries, open(os.path.join(target, "cppcheck", "compile_commands.json"), "w"), indent=1)
PY
}
LINT_DIR="$BUILD/lint"
own_database "$BUILD/compile_commands.json" "$LINT_DIR" "$OWN"

status=0
echo "clang-tidy:"
if run-clang-tidy -quiet -p "$LINT_DIR" -j "$JOBS" -header-filter="$OWN" "$OWN" \
    >"$LINT_DIR/clang-tidy.log" 2>&1; then
    echo "  clean"
else
    echo
    sed 's/\x1b\[[0-9;]*m//g' "$LINT_DIR/clang-tidy.log" |
        grep -v '^clang-tidy-14 \|^[0-9]* warnings\? generated\|^Suppressed \|^Use -header-filter' >&2
    status=1
fi

echo "cppcheck:"
# Qt's and the system's headers are not analysed: missing ones are expected, not findings.
if cppcheck --project="$LINT_DIR/cppcheck/compile_commands.json" -j "$JOBS" --quiet --error-exitcode=1 \
    --enable=warning,performance,portability --inline-suppr --library=qt \
    --suppress=missingIncludeSystem --cppcheck-build-dir="$LINT_DIR/cppcheck" \
    --template='{file}:{line}: {severity} ({id}): {message}'; then
    echo "  clean"
else
    status=1
fi

if [[ -n "$WINDOWS_BUILD" ]]; then
    echo "cppcheck (Windows):"
    WINDOWS_LINT_DIR="$WINDOWS_BUILD/lint"
    own_database "$WINDOWS_BUILD/compile_commands.json" "$WINDOWS_LINT_DIR" "$WINDOWS_OWN"
    # The cross compiler's own definitions, which cppcheck does not know of.
    if cppcheck --project="$WINDOWS_LINT_DIR/cppcheck/compile_commands.json" -j "$JOBS" --quiet \
        --error-exitcode=1 --platform=win64 -D_WIN32 -D_WIN64 --library=windows \
        --enable=warning,performance,portability --inline-suppr \
        --suppress=missingIncludeSystem --cppcheck-build-dir="$WINDOWS_LINT_DIR/cppcheck" \
        --template='{file}:{line}: {severity} ({id}): {message}'; then
        echo "  clean"
    else
        status=1
    fi
fi
exit "$status"
