#!/usr/bin/env bash
# Installs the Debian packages that are missing for building (`build`), for building and
# packaging (`package`), for all that and testing (`test`), for all that, the Windows program
# and the benchmark (`bench`), for building and the static analysis and the fuzzer
# (`analysis`), for cross-building, packing and testing the Windows program under Wine
# (`windows`), or for scripts/clean-room.sh (`clean-room`). Only Debian's archive is used;
# nothing is downloaded from anywhere else. Every name is one that Debian 12 and Debian 13 both
# have.
set -euo pipefail

build_packages=(
    g++ cmake ninja-build make pkg-config
    qt6-base-dev libgl-dev libxcb1-dev doctest-dev
    fonts-liberation fonts-dejavu-core
)
# CPack's DEB generator finds the package's dependencies with dpkg-shlibdeps and file.
package_packages=(
    dpkg-dev file
)
test_packages=(
    # The X server that refuses a client without its cookie (no_display.sh).
    xauth
    # A private session bus with an accessibility bus, read over AT-SPI (error_box_alert.sh).
    dbus-daemon dbus-bin at-spi2-core python3-gi
    xvfb openbox xdotool x11-utils xclip imagemagick strace
    # fc-match, for the fonts the package brings (tests/packaging/fonts.sh).
    fontconfig
    bindfs fuse3 libxcb-xtest0-dev locales libc-l10n
    binutils-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix desktop-file-utils appstream
    lintian devscripts
    dbus-x11 weston qt6-wayland
    # The GTK desktop's text size, as Qt's GTK platform theme reads it (gtk_settings.sh).
    qt6-gtk-platformtheme
    # The card's file type, as a file manager sees it: the type and application databases
    # built in a scratch prefix, and GLib's gio to ask them.
    shared-mime-info libglib2.0-bin
    # The conversion on real FUSE mounts (tests/filesystems/): FAT, NTFS and ext4 images, and
    # sshfs to an sshd of the test's own.
    fusefat dosfstools ntfs-3g fuse2fs e2fsprogs sshfs openssh-server openssh-client util-linux
    # Network and cloud storage: rclone's mount and WebDAV server, a Samba server of the tests'
    # own reached through rclone and smbnetfs (in a network namespace: iproute2), and davfs2.
    rclone samba smbnetfs davfs2 iproute2
)
# The Windows program: MinGW-w64, the pictures' conversion, the zip and MSI tools (faketime
# gives wixl a fixed clock), doctest for the core's tests, and Wine with its fonts on an X
# server for running them.
windows_packages=(
    cmake ninja-build make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 imagemagick
    msitools wixl zip faketime doctest-dev
    wine wine64 fonts-wine xvfb openbox xdotool x11-utils
)
# What `make bench` needs besides the tests' and the Windows program's packages: X-Resource and
# DAMAGE for its timer, a session bus and the accessibility bus for its desktop set-up, and
# callgrind.
bench_packages=(
    libxcb-res0-dev libxcb-damage0-dev dbus-daemon dbus-bin at-spi2-core valgrind
)
# Static analysis (scripts/lint.sh) and the fuzzer (scripts/fuzz.sh), for CI. libclang-rt-dev
# is the sanitizer and libFuzzer runtime of the release's default clang.
analysis_packages=(
    clang-tidy cppcheck python3 clang libclang-rt-dev util-linux mount
)
# A fresh Debian system in a chroot, with the repository cloned into it (scripts/clean-room.sh).
clean_room_packages=(
    debootstrap git util-linux mount
)

# `--unavailable SET` names the packages of SET that are neither installed nor to be had from
# this release's archive (Wine, on Debian testing at times), and installs nothing.
unavailable=false
if [[ "${1:-}" == --unavailable ]]; then
    unavailable=true
    shift
fi

case "${1:-build}" in
    build) wanted=("${build_packages[@]}") ;;
    package) wanted=("${build_packages[@]}" "${package_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
    bench)
        wanted=("${build_packages[@]}" "${package_packages[@]}" "${test_packages[@]}"
            "${windows_packages[@]}" "${bench_packages[@]}") ;;
    analysis) wanted=("${build_packages[@]}" "${analysis_packages[@]}") ;;
    windows) wanted=("${windows_packages[@]}") ;;
    clean-room) wanted=("${clean_room_packages[@]}") ;;
    *) echo "usage: $0 [build|package|test|bench|analysis|windows|clean-room]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

without_candidate() {
    local package policy
    for package in "$@"; do
        policy=$(LC_ALL=C apt-cache policy "$package" 2>/dev/null)
        [[ "$policy" =~ Candidate:\ [^\(] ]] || echo "$package"
    done
}
$unavailable && [[ -z "$(without_candidate "${missing[@]}")" ]] && exit 0

$unavailable || echo "Installing missing packages: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Run as root or install sudo to add: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt or dpkg run (a parallel build, the desktop's updater) may hold the lock: wait for it.
lock_wait=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${lock_wait[@]}" update -qq
if $unavailable; then
    without_candidate "${missing[@]}" | paste -sd' '
    exit 0
fi
# openssh-server and samba are there for the tests, which start an sshd and an smbd of their own
# on 127.0.0.1. The system's services that come with them must never run: they are installed on
# their own under a policy-rc.d that lets no service start, and then disabled.
service_packages=(openssh-server samba)
services=(ssh.service ssh.socket smbd.service nmbd.service samba-ad-dc.service)
others=()
with_services=()
for package in "${missing[@]}"; do
    if [[ " ${service_packages[*]} " == *" $package "* ]]; then
        with_services+=("$package")
    else
        others+=("$package")
    fi
done
if [[ ${#others[@]} -gt 0 ]]; then
    "${sudo[@]}" apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends "${others[@]}"
fi
if [[ ${#with_services[@]} -gt 0 ]]; then
    policy=/usr/sbin/policy-rc.d
    made_policy=false
    if [[ ! -e $policy ]]; then
        printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$policy" >/dev/null
        "${sudo[@]}" chmod 755 "$policy"
        made_policy=true
    fi
    status=0
    "${sudo[@]}" apt-get "${lock_wait[@]}" install -y -qq --no-install-recommends \
        "${with_services[@]}" || status=$?
    if [[ -d /run/systemd/system ]]; then
        "${sudo[@]}" systemctl disable --now "${services[@]}" 2>/dev/null || true
    fi
    if $made_policy; then "${sudo[@]}" rm -f "$policy"; fi
    exit "$status"
fi
