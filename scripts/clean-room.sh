#!/usr/bin/env bash
# Runs a command as a newcomer would on a fresh, up-to-date Debian release: debootstraps a
# minimal system of SUITE (with its updates and security archives) from the archive that this
# machine's own apt sources name, installs only make and git there, clones this repository's
# committed HEAD into it and runs COMMAND (default `make test`) in the clone, with CI and JOBS
# passed through. Prints how long it took and what it ended with.
# Everything is mounted in a private mount namespace and unmounted on every way out, including
# file systems a test left mounted; the system is then removed. Downloaded packages are kept in
# /var/cache/tarvelo-clean-room (CLEAN_ROOM_CACHE) for the next run; the system itself is made
# in a scratch folder under /var/tmp (CLEAN_ROOM_TMPDIR).
# Usage: scripts/clean-room.sh SUITE [COMMAND]   e.g. scripts/clean-room.sh trixie
#        (as root; SUITE is a Debian code name such as bookworm, trixie or forky, the testing
#        release, which has no Wine at times: `make test` then runs the Linux tests only)
set -euo pipefail

readonly CHROOT_PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

# Runs "$@" in the background and waits for it, so that INT or TERM, which a shell takes only
# between commands, are handed on at once; the clean-up then runs as on any other way out.
run_interruptibly() {
    "$@" &
    local child=$!
    trap 'kill -TERM "$child" 2>/dev/null; wait "$child"; exit 130' INT
    trap 'kill -TERM "$child" 2>/dev/null; wait "$child"; exit 143' TERM
    local status=0
    wait "$child" || status=$?
    trap 'exit 130' INT
    trap 'exit 143' TERM
    return "$status"
}
# A signal ends the script through its EXIT trap, the clean-up.
trap 'exit 130' INT
trap 'exit 143' TERM

# Part two: inside the private mount namespace. Mounts the system's file systems, brings the
# system up to date, runs the command in the clone and leaves the result in $root/status.
if [[ "${1:-}" == --inside ]]; then
    root=$2 command=$3 log=$4
    # The environment of a root login on a fresh system: its locale is the one every Debian
    # system has.
    in_root() { chroot "$root" /usr/bin/env -i PATH="$CHROOT_PATH" HOME=/root LANG=C.UTF-8 "$@"; }

    # Every mount under the system, deepest first: the tests' own (FUSE, bind) and ours.
    unmount_all() {
        local target
        while read -r target; do
            umount "$target" 2>/dev/null || umount -l "$target"
        done < <(findmnt -rn -o TARGET | awk -v root="$root" \
            '$0 == root || index($0, root "/") == 1 { print length($0) " " $0 }' | sort -rn | cut -d' ' -f2-)
    }
    # Processes still running in the system (a test's server, wineserver, a FUSE daemon).
    end_leftovers() {
        local signal pid
        for signal in TERM KILL; do
            for pid in /proc/[0-9]*; do
                [[ "$(readlink "$pid/root" 2>/dev/null)" == "$root" ]] \
                    && kill "-$signal" "${pid#/proc/}" 2>/dev/null
            done
            [[ $signal == TERM ]] && sleep 2
        done
        return 0
    }
    trap 'end_leftovers; unmount_all' EXIT

    mount --make-rprivate /
    # The system's root is a mount of its own, as on a booted system, so that a test can give a
    # mount namespace of its own a propagation of its own there.
    mount --bind "$root" "$root"
    for fs in proc sys dev dev/pts dev/shm; do
        mount --bind "/$fs" "$root/$fs"
    done
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"

    apt_get=(DEBIAN_FRONTEND=noninteractive apt-get -q -y -o Dpkg::Use-Pty=0)
    run_interruptibly in_root "${apt_get[@]}" update
    run_interruptibly in_root "${apt_get[@]}" dist-upgrade
    run_interruptibly in_root "${apt_get[@]}" install --no-install-recommends make git

    run_command() {
        in_root ${CI:+CI="$CI"} ${JOBS:+JOBS="$JOBS"} \
            bash -c 'cd /root/tarvelo && eval "$1"' clean-room "$command" </dev/null 2>&1 | tee "$log"
    }
    status=0
    run_interruptibly run_command || status=$?
    echo "$status" >"$root/status"
    exit 0
fi


usage() { echo "usage: $0 SUITE [COMMAND]   (a Debian code name, e.g. bookworm or trixie)" >&2; exit 2; }
[[ $# -ge 1 && "$1" =~ ^[a-z]+$ ]] || usage
suite=$1
command=${2:-make test}
[[ $(id -u) -eq 0 ]] || { echo "clean-room: run as root (debootstrap, chroot and mounts need it)" >&2; exit 1; }
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
"$repo/scripts/install-deps.sh" clean-room

# The archive and the security archive that this machine's apt sources name: one-line entries
# ("deb [options] URI SUITE COMPONENTS...") and deb822 stanzas alike. The first whose suite
# ends in -security is the security archive, the first of any other Debian suite the archive.
archive_uris() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] || continue
        sed -E 's/#.*//; s/\[[^]]*\]//' "$file" | awk '$1 == "deb" { print $2, $3 }'
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] || continue
        awk 'function flush() { if (types ~ /(^| )deb( |$)/ && enabled !~ /^no$/)
                                    for (s = 1; s <= ns; s++) for (u = 1; u <= nu; u++)
                                        print uri[u], suites[s]
                                types = ""; enabled = ""; nu = 0; ns = 0 }
             /^[ \t]*#/ { next }
             /^[ \t]*$/ { flush(); next }
             { key = tolower($1); sub(/:$/, "", key); $1 = "" }
             key == "types" { types = $0 }
             key == "enabled" { enabled = $2 }
             key == "uris" { nu = split($0, uri, " ") }
             key == "suites" { ns = split($0, suites, " ") }
             END { flush() }' "$file"
    done
}
debian_suite='^(oldoldstable|oldstable|stable|testing|unstable|sid|[a-z]+)(-updates|-security|-backports)?$'
mirror="" security=""
while read -r uri entry_suite; do
    [[ "$entry_suite" =~ $debian_suite && -n "$uri" ]] || continue
    case "$entry_suite" in
        *-security) [[ "$(basename "$uri")" == debian-security ]] && security=${security:-$uri} ;;
        *-updates | *-backports) ;;
        *) [[ "$(basename "$uri")" == debian ]] && mirror=${mirror:-$uri} ;;
    esac
done < <(archive_uris)
[[ -n "$mirror" ]] || { echo "clean-room: this machine's apt sources name no Debian archive" >&2; exit 1; }
security=${security:-${mirror%/debian}/debian-security}

cache=${CLEAN_ROOM_CACHE:-/var/cache/tarvelo-clean-room}/$suite
mkdir -p "$cache/debootstrap" "$cache/archives"
work=$(mktemp -d "${CLEAN_ROOM_TMPDIR:-/var/tmp}/tarvelo-clean-room-$suite.XXXXXX")
root=$work/root
# The system is removed only where nothing is mounted any more, and never across a mount.
remove_system() {
    if findmnt -rn -o TARGET | grep -qF "$root/"; then
        echo "clean-room: something is still mounted under $root; it is left there" >&2
        return
    fi
    rm -rf --one-file-system "$work"
}
trap remove_system EXIT

started=$(date +%s)
echo "clean-room: $suite from $mirror and $security, in $root"
# Runs of one suite share the download cache one at a time. Whatever debootstrap mounts in the
# new system goes with its private mount namespace, even if it fails.
exec 9>"$cache/debootstrap.lock"
flock 9
# A release newer than this machine's debootstrap (Debian testing, on Debian 12) has no script
# of its own there: the one for unstable serves every release after the newest it knows.
script=()
scripts=/usr/share/debootstrap/scripts
[[ -e "$scripts/$suite" ]] || script=("$scripts/sid")
run_interruptibly unshare --mount debootstrap --variant=minbase --cache-dir="$cache/debootstrap" \
    "$suite" "$root" "$mirror" "${script[@]}" >"$work/debootstrap.log" 2>&1 \
    || { tail -n 20 "$work/debootstrap.log" >&2; echo "clean-room: debootstrap $suite failed" >&2; exit 1; }
exec 9>&-
# Files written into the system replace what is there, never follow a link out of it.
rm -f "$root/etc/apt/sources.list" "$root/etc/resolv.conf" "$root/usr/sbin/policy-rc.d"
# A release in development (testing, unstable) is one the archive renews every few hours, and
# its Release files are valid for a week only; a mirror or snapshot that has not followed it
# serves them expired. This scratch system takes them as they are (their signatures are still
# checked); unstable has no updates or security archive.
options=""
case "$(sed -n 's/^Suite: //p' "$root"/var/lib/apt/lists/*_dists_"${suite}"_*Release 2>/dev/null | head -n 1)" in
    testing | unstable) options="[check-valid-until=no] " ;;
esac
{
    echo "deb $options$mirror $suite main"
    if [[ "$suite" != sid && "$suite" != unstable ]]; then
        echo "deb $options$mirror $suite-updates main"
        echo "deb $options$security $suite-security main"
    fi
} >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# /etc/mtab, which a booted system has (systemd-tmpfiles makes it at the first boot) and a
# debootstrapped bookworm lacks; mount helpers such as mount.davfs read it.
[[ -e "$root/etc/mtab" || -L "$root/etc/mtab" ]] || ln -s ../proc/self/mounts "$root/etc/mtab"
# Packages install their files but start no services.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
cp -l "$cache/archives/"*.deb "$root/var/cache/apt/archives/" 2>/dev/null \
    || cp "$cache/archives/"*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
git clone --quiet "$repo" "$root/root/tarvelo"
echo "clean-room: $(git -C "$root/root/tarvelo" log -1 --format='%h %s')"

run_interruptibly unshare --mount "$0" --inside "$root" "$command" "$work/command.log" || true
status=$(cat "$root/status" 2>/dev/null || echo none)

# The downloaded packages are kept for the next run. After a run that passed, only those of
# the versions now installed are: the others are out of date.
archives=$root/var/cache/apt/archives
keep=$work/archives
mkdir "$keep"
if [[ "$status" == 0 ]]; then
    chroot "$root" dpkg-query -W -f='${Package}_${Version}_${Architecture}.deb\n' | sed 's/:/%3a/'
else
    ls "$archives" "$cache/archives"
fi | grep '\.deb$' | sort -u | while read -r deb; do
    for from in "$archives" "$cache/archives"; do
        [[ -f "$from/$deb" ]] || continue
        cp -l "$from/$deb" "$keep/" 2>/dev/null || cp "$from/$deb" "$keep/"
        break
    done
done
old=$(mktemp -d "$cache/archives.old.XXXXXX")
{ mv "$cache/archives" "$old/" && mv "$keep" "$cache/archives"; } \
    || echo "clean-room: another run is updating the package cache; this run's is not kept" >&2
rm -rf "$old"

seconds=$(($(date +%s) - started))
result="failed (status $status)"
[[ "$status" == 0 ]] && result=passed
echo "clean-room: $suite, '$command' $result in $((seconds / 60)) min $((seconds % 60)) s"
# CTest's summaries, and their sum.
summaries=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$work/command.log" || true)
if [[ -n "$summaries" ]]; then
    echo "$summaries" | sed 's/^/clean-room: /'
    awk '{ total += $NF; failed += $4 } END { print "clean-room: " total - failed " passed, " failed " failed" }' \
        <<<"$summaries"
fi
grep -E '^Windows lane not run: ' "$work/command.log" | sed 's/^/clean-room: /' || true
[[ "$status" == 0 ]]
