# Real FUSE mounts for the file-system tests and the benchmark, none of which needs a loop
# device or a kernel module: a FAT, an NTFS and an ext4 image (fusefat, ntfs-3g, fuse2fs), the
# NTFS image with names that ignore case (lowntfs-3g), a bindfs view of a folder, and sshfs to an
# sshd of its own on 127.0.0.1. Sourced by bash.
#
# mounts_init SCRATCH sets the scratch folder (everything lives below it); mount_kind KIND [ro]
# mounts KIND at $MOUNT, read-write or read-only; unmount_kind takes it down again;
# mounts_cleanup (for an EXIT trap) unmounts whatever is still mounted and stops the daemons.
# Each answers non-zero and says why on stderr when it cannot.

MOUNT_KINDS=(fat ntfs lowntfs ext4 bindfs sshfs)
MOUNT_DAEMONS=() # pids of the FUSE daemons and of sshd, all run in the foreground
MOUNT_POINTS=()

# The programs KIND needs, to tell a missing tool from a failure.
mount_tools() {
    case "$1" in
        fat) echo "fusefat mkfs.fat" ;;
        ntfs) echo "ntfs-3g mkntfs" ;;
        lowntfs) echo "lowntfs-3g mkntfs" ;;
        ext4) echo "fuse2fs mke2fs" ;;
        bindfs) echo "bindfs" ;;
        sshfs) echo "sshfs sshd ssh ssh-keygen unshare" ;;
    esac
}

# Where each tool is, also in the sbin folders a user's PATH may lack.
find_tool() {
    PATH="$PATH:/usr/sbin:/sbin" command -v "$1"
}

missing_tools() { # KIND: prints the missing ones
    local tool missing=()
    for tool in $(mount_tools "$1"); do
        find_tool "$tool" >/dev/null || missing+=("$tool")
    done
    # fusefat is built on libfuse 2 in Debian 12 and on libfuse 3 in Debian 13.
    find_tool fusermount3 >/dev/null || find_tool fusermount >/dev/null || missing+=("fusermount3")
    [[ -r /dev/fuse && -w /dev/fuse ]] || missing+=("/dev/fuse")
    echo "${missing[*]}"
}

mounts_init() {
    MOUNT_SCRATCH=$1
    MOUNT=$MOUNT_SCRATCH/mount
    mkdir -p "$MOUNT"
}

# Runs a FUSE daemon in the foreground, in the background, and waits until $MOUNT is mounted.
start_daemon() {
    "$@" >"$MOUNT_SCRATCH/daemon.log" 2>&1 &
    local pid=$!
    MOUNT_DAEMONS+=("$pid")
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        mountpoint -q "$MOUNT" && { MOUNT_POINTS+=("$MOUNT"); return 0; }
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    echo "could not mount: $* ($(tail -3 "$MOUNT_SCRATCH/daemon.log"))" >&2
    kill "$pid" 2>/dev/null
    return 1
}

# An sshd of this run's own on 127.0.0.1, on a free port, with a key made here; as root in a
# mount namespace of its own, where /run (which sshd needs for its privilege separation) is an
# empty tmpfs, so nothing of the system's is used or changed.
start_sshd() {
    local ssh=$MOUNT_SCRATCH/ssh port attempt pid tries
    mkdir -m 700 -p "$ssh"
    ssh-keygen -q -t ed25519 -N '' -f "$ssh/host_key"
    ssh-keygen -q -t ed25519 -N '' -f "$ssh/client_key"
    cp "$ssh/client_key.pub" "$ssh/authorized_keys"
    for ((attempt = 0; attempt < 10; attempt++)); do
        port=$((20000 + RANDOM % 40000))
        # A port that answers is someone else's.
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue
        cat >"$ssh/sshd_config" <<EOF
ListenAddress 127.0.0.1:$port
HostKey $ssh/host_key
AuthorizedKeysFile $ssh/authorized_keys
AuthenticationMethods publickey
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
StrictModes no
UsePAM no
PidFile none
Subsystem sftp internal-sftp
EOF
        local sshd
        sshd=$(find_tool sshd)
        if ((EUID == 0)); then
            unshare -m --propagation private sh -c \
                'mount -t tmpfs -o mode=755 tmpfs /run && mkdir -m 755 /run/sshd && exec "$@"' \
                sshd "$sshd" -D -e -f "$ssh/sshd_config" >"$ssh/sshd.log" 2>&1 &
        else
            "$sshd" -D -e -f "$ssh/sshd_config" >"$ssh/sshd.log" 2>&1 &
        fi
        pid=$!
        for ((tries = 0; tries < 100; tries++)); do
            kill -0 "$pid" 2>/dev/null || break
            if grep -q "Server listening" "$ssh/sshd.log"; then
                MOUNT_DAEMONS+=("$pid")
                cat >"$ssh/config" <<EOF
Host tarvelo-test
  HostName 127.0.0.1
  Port $port
  User $(id -un)
  IdentityFile $ssh/client_key
  IdentitiesOnly yes
  StrictHostKeyChecking no
  UserKnownHostsFile /dev/null
  LogLevel ERROR
  BatchMode yes
EOF
                return 0
            fi
            sleep 0.05
        done
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    echo "could not start sshd: $(tail -3 "$ssh/sshd.log")" >&2
    return 1
}

# Makes KIND's image or folder the first time it is mounted.
prepare_kind() {
    local image=$MOUNT_SCRATCH/volume.img
    [[ -e "$MOUNT_SCRATCH/prepared" ]] && return 0
    case "$1" in
        fat) truncate -s 32M "$image" && "$(find_tool mkfs.fat)" "$image" >/dev/null ;;
        ntfs | lowntfs)
            truncate -s 32M "$image" && "$(find_tool mkntfs)" -F -Q -q "$image" 2>/dev/null ;;
        ext4) truncate -s 32M "$image" && "$(find_tool mke2fs)" -q -F -t ext4 "$image" ;;
        bindfs) mkdir -p "$MOUNT_SCRATCH/backing" ;;
        sshfs) mkdir -p "$MOUNT_SCRATCH/backing" && start_sshd ;;
    esac || return 1
    touch "$MOUNT_SCRATCH/prepared"
}

mount_kind() { # KIND [ro]
    local kind=$1 ro=${2:-} image=$MOUNT_SCRATCH/volume.img
    prepare_kind "$kind" || return 1
    case "$kind" in
        # fusefat mounts read-only unless told rw+.
        fat) start_daemon fusefat -f -o "${ro:-rw+}" "$image" "$MOUNT" ;;
        ntfs) start_daemon ntfs-3g -o "no_detach${ro:+,ro}" "$image" "$MOUNT" ;;
        lowntfs) start_daemon lowntfs-3g -o "no_detach,ignore_case${ro:+,ro}" "$image" "$MOUNT" ;;
        # libfuse 3's auto_unmount: a daemon that is killed takes its mount with it.
        ext4) start_daemon fuse2fs -f -o "auto_unmount${ro:+,ro}" "$image" "$MOUNT" ;;
        bindfs)
            start_daemon bindfs -f --no-allow-other -o auto_unmount ${ro:+-r} \
                "$MOUNT_SCRATCH/backing" "$MOUNT" ;;
        sshfs)
            start_daemon sshfs -f -F "$MOUNT_SCRATCH/ssh/config" -o "auto_unmount${ro:+,ro}" \
                "tarvelo-test:$MOUNT_SCRATCH/backing" "$MOUNT" ;;
    esac
}

take_down() { # MOUNT_POINT
    fusermount3 -u -q "$1" 2>/dev/null || fusermount -u -q "$1" 2>/dev/null \
        || umount "$1" 2>/dev/null || umount -l "$1" 2>/dev/null
}

# Unmounts $MOUNT and waits for its daemon to end, so that an image is written out before it is
# mounted again.
unmount_kind() {
    local pid=${MOUNT_DAEMONS[-1]}
    take_down "$MOUNT"
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    unset 'MOUNT_DAEMONS[-1]'
    ! mountpoint -q "$MOUNT"
}

mounts_cleanup() {
    local point pid
    for point in "${MOUNT_POINTS[@]}"; do
        mountpoint -q "$point" 2>/dev/null && take_down "$point"
    done
    for pid in "${MOUNT_DAEMONS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
}
