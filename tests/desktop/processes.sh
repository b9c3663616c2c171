# shellcheck shell=bash
# Ending background processes by pid without hitting another one: once a process has ended and
# been reaped, the system may give its pid to a new process (this machine wraps at 32768), such
# as one of a test running beside this one. A process is remembered with its start time, and a
# pid whose process started at another time is left alone.

# The start time of the process with pid $1, in clock ticks after boot; nothing if there is none.
process_start() {
    local stat fields
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    # The fields after the command's name, which may hold blanks, start with the third.
    read -ra fields <<<"${stat##*) }"
    echo "${fields[19]}"
}

# Prints "pid start" for the process with pid $1, for end_process.
process_record() {
    echo "$1 $(process_start "$1")"
}

# Sends SIGTERM to the process recorded as "pid start" if it is still that process.
end_process() {
    local pid=${1%% *} start=${1#* }
    [[ -n $start && $(process_start "$pid") == "$start" ]] || return 0
    kill "$pid" 2>/dev/null || true
}
