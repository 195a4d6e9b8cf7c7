#!/usr/bin/env bash
# The inside of scripts/fresh-root.sh and scripts/i386-run.sh, in their new
# mount and PID namespaces (in_private_mounts, scripts/common.sh): mounts what a
# system needs into the root, and the folders to share, runs the command there
# with chroot, and undoes the mounts, the last first, however it ends. APT_CACHE, where not empty, is the folder of the root's downloaded
# packages. Usage: in-root.sh ROOT APT_CACHE N DIR... M NAME=VALUE... COMMAND...
set -euo pipefail

root=$1 apt_cache=$2 count=$3
shift 3
binds=("${@:1:count}")
shift "$count"
count=$1
shift
environment=("${@:1:count}")
shift "$count"

mounted=()
undo() {
    for ((i = ${#mounted[@]} - 1; i >= 0; --i)); do
        umount -l "${mounted[i]}" 2>/dev/null || true
    done
}
trap undo EXIT
# Each mount is made private as it is made: a bind of a shared mount (the
# host's /dev, say) would otherwise share with it what is mounted on it later,
# such as the root's own /dev/shm, and its unmounting.
mount_at() {
    mount "$@" && mounted+=("${!#}") && mount --make-rprivate "${!#}"
}
mount_at -t proc proc "$root/proc"
mount_at -t sysfs sysfs "$root/sys"
mount_at --rbind /dev "$root/dev"
mount_at -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
mount_at -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp"
[ -z "$apt_cache" ] || mount_at --bind "$apt_cache" "$root/var/cache/apt/archives"
for dir in "${binds[@]}"; do
    mkdir -p "$root$dir"
    mount_at --bind "$dir" "$root$dir"
done
code=0
chroot "$root" env -i "${environment[@]}" "$@" || code=$?
exit "$code"
