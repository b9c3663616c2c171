#!/usr/bin/env bash
# clang-tidy (.clang-tidy) and cppcheck over the project's own sources, in parallel. Generated
# files (moc, rcc) and third-party headers are left out. Any finding fails.
# Usage: scripts/lint.sh BUILD_DIR   (a configured build directory with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=$(realpath "${1:?usage: $0 BUILD_DIR}")
JOBS=${JOBS:-$(nproc)}
OWN="^$ROOT/(app|cards|tests|bench|fuzz)/"

# A compile database holding only our own translation units.
LINT_DIR="$BUILD/lint"
mkdir -p "$LINT_DIR"
# cppcheck gets a copy without the moc output folders: it would read the generated code, which
# needs Qt's own headers, which it does not read.
python3 - "$BUILD/compile_commands.json" "$LINT_DIR" "$OWN" <<'PY'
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
exit "$status"
