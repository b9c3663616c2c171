#!/usr/bin/env bash
# Fails if CTest's JUnit report ($1) counts any test as skipped or not run.
set -euo pipefail
report=${1:?usage: $0 CTEST_JUNIT_REPORT}
[[ -s "$report" ]] || { echo "no test report at $report" >&2; exit 1; }
skipped=$(grep -o '<testcase [^>]*status="\(notrun\|disabled\)"[^>]*' "$report" \
    | sed 's/.*name="\([^"]*\)".*/\1/' || true)
if [[ -n "$skipped" ]] || ! grep -qE '^\s*skipped="0"' "$report"; then
    echo "CI: tests were skipped or did not run: ${skipped//$'\n'/ }" >&2
    exit 1
fi
echo "CI: no test was skipped"
