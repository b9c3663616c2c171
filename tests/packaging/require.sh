# Sourced by the packaging tests: require_commands NAME... ends the test as skipped (exit 77)
# when a tool it needs is not installed. `make test` installs them all.
require_commands() {
    local command
    for command in "$@"; do
        command -v "$command" >/dev/null || {
            echo "SKIP: '$command' is not installed (scripts/install-deps.sh test adds it)"
            exit 77
        }
    done
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
