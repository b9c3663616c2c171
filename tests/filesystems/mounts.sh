# Real FUSE mounts for the file-system tests and the benchmark, none of which needs a loop
# device or a kernel module: a FAT, an NTFS and an ext4 image (fusefat, ntfs-3g, fuse2fs), the
# NTFS image with names that ignore case (lowntfs-3g), a bindfs view of a folder, sshfs to an
# sshd of its own on 127.0.0.1; rclone's mount of a local folder, with its default options and
# with --vfs-cache-mode writes; a Samba server of its own on 127.0.0.1, reached through rclone's
# smb backend and through smbnetfs; and davfs2 against rclone's WebDAV server on 127.0.0.1.
# Sourced by bash.
#
# mounts_init SCRATCH sets the scratch folder (everything lives below it); mount_kind KIND [ro]
# mounts KIND at $MOUNT, read-write or read-only; unmount_kind takes it down again;
# mounts_cleanup (for an EXIT trap) unmounts whatever is still mounted and stops the daemons.
# Each answers non-zero and says why on stderr when it cannot. Once mounted, $MOUNT_CASES is the
# folder on the mount to work in, and $MOUNT_BACKING the same folder where its server stores it
# (empty for an image, which only the mount shows).

MOUNT_KINDS=(fat ntfs lowntfs ext4 bindfs sshfs rclone rclone-writes rclone-smb smbnetfs davfs2)
MOUNT_DAEMONS=() # pids of the FUSE daemons and of sshd, all run in the foreground
MOUNT_POINTS=()
MOUNT_PID_FILES=() # of daemons that no pid above stands for (smbnetfs's smbd)
DAVFS_CACHES=()

# The programs KIND needs, to tell a missing tool from a failure.
mount_tools() {
    case "$1" in
        fat) echo "fusefat mkfs.fat" ;;
        ntfs) echo "ntfs-3g mkntfs" ;;
        lowntfs) echo "lowntfs-3g mkntfs" ;;
        ext4) echo "fuse2fs mke2fs" ;;
        bindfs) echo "bindfs" ;;
        sshfs) echo "sshfs sshd ssh ssh-keygen unshare" ;;
        rclone | rclone-writes) echo "rclone" ;;
        rclone-smb) echo "rclone smbd setsid" ;;
        smbnetfs) echo "smbnetfs smbd setsid unshare ip" ;;
        davfs2) echo "mount.davfs rclone" ;;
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
    # smbd serves its guests as the user here; smbnetfs needs a network namespace of its own,
    # and mount.davfs keeps its cache in /var/cache/davfs2: all of it as root.
    [[ $1 != *smb* && $1 != davfs2 ]] || ((EUID == 0)) || missing+=("root")
    echo "${missing[*]}"
}

mounts_init() {
    MOUNT_SCRATCH=$1
    MOUNT=$MOUNT_SCRATCH/mount
    MOUNT_CASES=$MOUNT
    MOUNT_BACKING=
    mkdir -p "$MOUNT"
}

# Whether something answers on 127.0.0.1 at PORT.
port_answers() { # PORT
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# A port on 127.0.0.1 that nothing answers on yet.
free_port() {
    local port attempt
    for ((attempt = 0; attempt < 20; attempt++)); do
        port=$((20000 + RANDOM % 40000))
        port_answers "$port" || { echo "$port"; return 0; }
    done
    return 1
}

# Waits up to 10 s for `command...` to succeed.
wait_for() {
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        "$@" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

# The configuration of a Samba server of this run's own: on 127.0.0.1 at PORT, every file of
# it below $MOUNT_SCRATCH/smb, and one share, $MOUNT_SCRATCH/smb/share, for guests.
write_smb_conf() { # PORT
    local smb=$MOUNT_SCRATCH/smb dir
    for dir in share private lock state cache pid ncalrpc log; do mkdir -p "$smb/$dir"; done
    cat >"$smb/smb.conf" <<EOF
[global]
interfaces = 127.0.0.1
bind interfaces only = yes
smb ports = $1
disable netbios = yes
server role = standalone server
map to guest = Bad User
guest account = $(id -un)
private dir = $smb/private
lock directory = $smb/lock
state directory = $smb/state
cache directory = $smb/cache
pid directory = $smb/pid
ncalrpc dir = $smb/ncalrpc
log file = $smb/log/%m.log
load printers = no
printing = bsd
printcap name = /dev/null
disable spoolss = yes
[share]
path = $smb/share
guest ok = yes
guest only = yes
read only = no
EOF
}

# The command that runs that smbd in the foreground, in SMBD_COMMAND. smbd signals its whole
# process group when it ends, so it gets a session of its own.
smbd_command() {
    SMBD_COMMAND=(setsid "$(find_tool smbd)" --foreground --no-process-group --debug-stdout
        -s "$MOUNT_SCRATCH/smb/smb.conf")
}

start_smbd() { # PORT
    write_smb_conf "$1"
    smbd_command
    "${SMBD_COMMAND[@]}" >"$MOUNT_SCRATCH/smb/smbd.log" 2>&1 &
    MOUNT_DAEMONS+=("$!")
    wait_for port_answers "$1" \
        || { echo "could not start smbd: $(tail -3 "$MOUNT_SCRATCH/smb/smbd.log")" >&2; return 1; }
}

# rclone's WebDAV server of the backing folder on 127.0.0.1, for davfs2. It takes a port the
# system picks as it listens, and logs the address it serves: a port merely seen free beforehand
# could be taken by a server of a test running alongside.
start_webdav() {
    rclone serve webdav --config "$MOUNT_SCRATCH/rclone.conf" --addr 127.0.0.1:0 \
        "$MOUNT_SCRATCH/backing" >"$MOUNT_SCRATCH/webdav.log" 2>&1 &
    MOUNT_DAEMONS+=("$!")
    if ! wait_for grep -q "WebDav Server started" "$MOUNT_SCRATCH/webdav.log"; then
        echo "could not start rclone serve webdav: $(tail -3 "$MOUNT_SCRATCH/webdav.log")" >&2
        return 1
    fi
    WEBDAV_URL=$(grep -o -m1 'http://127\.0\.0\.1:[0-9]*/' "$MOUNT_SCRATCH/webdav.log")
}

# mount.davfs goes into the background on its own, and notes its pid in a file of its own.
mount_davfs() { # [ro]
    printf 'use_locks 0\nask_auth 0\ndelay_upload 0\n' >"$MOUNT_SCRATCH/davfs2.conf"
    "$(find_tool mount.davfs)" "$WEBDAV_URL" "$MOUNT" \
        -o "conf=$MOUNT_SCRATCH/davfs2.conf${1:+,ro}" </dev/null >"$MOUNT_SCRATCH/daemon.log" 2>&1 \
        && wait_for mountpoint -q "$MOUNT" \
        || { echo "could not mount davfs2: $(tail -3 "$MOUNT_SCRATCH/daemon.log")" >&2; return 1; }
    MOUNT_POINTS+=("$MOUNT")
    # Its cache of the mount, named after the server, the mount point and the user.
    DAVFS_CACHES+=("/var/cache/davfs2/*$(tr / - <<<"${MOUNT#/}")*")
    local daemon
    daemon=$(pgrep -n -f "mount.davfs $WEBDAV_URL $MOUNT ") \
        || { echo "the davfs2 daemon of $MOUNT is not running" >&2; return 1; }
    MOUNT_DAEMONS+=("$daemon")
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
        port=$(free_port) || break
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
    : >"$MOUNT_SCRATCH/rclone.conf" || return 1
    case "$1" in
        fat) truncate -s 32M "$image" && "$(find_tool mkfs.fat)" "$image" >/dev/null ;;
        ntfs | lowntfs)
            truncate -s 32M "$image" && "$(find_tool mkntfs)" -F -Q -q "$image" 2>/dev/null ;;
        ext4) truncate -s 32M "$image" && "$(find_tool mke2fs)" -q -F -t ext4 "$image" ;;
        bindfs | rclone | rclone-writes) mkdir -p "$MOUNT_SCRATCH/backing" ;;
        sshfs) mkdir -p "$MOUNT_SCRATCH/backing" && start_sshd ;;
        rclone-smb) SMB_PORT=$(free_port) && start_smbd "$SMB_PORT" ;;
        # smbnetfs asks for port 445 only: its smbd is started with it, in a network namespace
        # of their own.
        smbnetfs)
            write_smb_conf 445 && mkdir -p "$MOUNT_SCRATCH/home/.smb" \
                && printf 'auth "guest" ""\n' >"$MOUNT_SCRATCH/home/.smb/smbnetfs.conf" \
                && printf '[global]\n' >"$MOUNT_SCRATCH/home/.smb/smb.conf" \
                && chmod 600 "$MOUNT_SCRATCH/home/.smb/"* ;;
        davfs2) mkdir -p "$MOUNT_SCRATCH/backing" && start_webdav ;;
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
        rclone | rclone-writes)
            local cache=()
            [[ $kind == rclone-writes ]] \
                && cache=(--vfs-cache-mode writes --cache-dir "$MOUNT_SCRATCH/cache")
            start_daemon rclone mount --config "$MOUNT_SCRATCH/rclone.conf" "${cache[@]}" \
                ${ro:+--read-only} "$MOUNT_SCRATCH/backing" "$MOUNT" ;;
        rclone-smb)
            start_daemon rclone mount --config "$MOUNT_SCRATCH/rclone.conf" ${ro:+--read-only} \
                ":smb,host=127.0.0.1,port=$SMB_PORT,user=guest:share" "$MOUNT" ;;
        smbnetfs)
            # smbd and smbnetfs in one network namespace; smbd is stopped by its pid file.
            smbd_command
            # shellcheck disable=SC2016 # expanded by the shell in the namespace
            start_daemon unshare -n bash -c 'ip link set lo up && "${@:4}" >"$1/smb/smbd.log" 2>&1 &
                for ((i = 0; i < 200; i++)); do
                    (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null && break
                    sleep 0.05
                done
                HOME=$1/home exec smbnetfs "$2" -f -o "config=$1/home/.smb/smbnetfs.conf${3:+,ro}"' \
                smbnetfs "$MOUNT_SCRATCH" "$MOUNT" "$ro" "${SMBD_COMMAND[@]}" || return 1
            MOUNT_PID_FILES+=("$MOUNT_SCRATCH/smb/pid/smbd.pid")
            MOUNT_CASES=$MOUNT/127.0.0.1/share
            wait_for test -d "$MOUNT_CASES" \
                || { echo "smbnetfs shows no $MOUNT_CASES" >&2; return 1; } ;;
        davfs2) mount_davfs "$ro" ;;
    esac || return 1
    case "$kind" in
        bindfs | sshfs | rclone | rclone-writes | davfs2) MOUNT_BACKING=$MOUNT_SCRATCH/backing ;;
        rclone-smb | smbnetfs) MOUNT_BACKING=$MOUNT_SCRATCH/smb/share ;;
    esac
}

# Stops the daemons of MOUNT_PID_FILES.
stop_by_pid_files() {
    local file pid
    for file in "${MOUNT_PID_FILES[@]}"; do
        pid=$(cat "$file" 2>/dev/null) && kill "$pid" 2>/dev/null
    done
    MOUNT_PID_FILES=()
}

take_down() { # MOUNT_POINT
    fusermount3 -u -q "$1" 2>/dev/null || fusermount -u -q "$1" 2>/dev/null \
        || umount "$1" 2>/dev/null || umount -l "$1" 2>/dev/null
}

# Unmounts $MOUNT and waits for its daemon to end, so that an image is written out, and a
# daemon's claim on the mount point (mount.davfs's pid file) is gone, before it is mounted again.
# A daemon that outlasts 30 seconds is stopped, and waited for again: mount.davfs, which is no
# child of this shell, ends some time after it is signalled.
unmount_kind() {
    local pid=${MOUNT_DAEMONS[-1]}
    take_down "$MOUNT"
    ended() { ! kill -0 "$pid" 2>/dev/null; }
    local tries
    for ((tries = 0; tries < 600; tries++)); do
        ended && break
        sleep 0.05
    done
    if ! ended; then
        kill "$pid" 2>/dev/null
        wait_for ended || echo "the daemon of $MOUNT ($pid) does not end" >&2
    fi
    wait "$pid" 2>/dev/null
    unset 'MOUNT_DAEMONS[-1]'
    stop_by_pid_files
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
    stop_by_pid_files
    wait 2>/dev/null
    local cache
    for cache in "${DAVFS_CACHES[@]}"; do
        # shellcheck disable=SC2086 # the pattern is to expand here
        rm -rf $cache 2>/dev/null
    done
}

# A scratch folder of this run's own as SCRATCH, set up by mounts_init; it goes, with every
# mount below it, when the script ends.
mounts_scratch() { # NAME
    SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX") || return 1
    trap mounts_scratch_cleanup EXIT
    trap 'exit 1' INT TERM
    mounts_init "$SCRATCH"
}

mounts_scratch_cleanup() {
    mounts_cleanup
    # Never into a mount that could not be taken down.
    rm -rf --one-file-system "$SCRATCH"
}
