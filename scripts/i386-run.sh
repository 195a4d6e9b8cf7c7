#!/usr/bin/env bash
# Runs a command inside the i386 root that scripts/i386-root.sh builds, as root,
# in a mount namespace of its own, so that nothing stays mounted afterwards: the
# root gets /proc, /dev, the X server's sockets and its authority file, and each
# folder given with --bind at the same path, so that paths mean the same inside
# and out. Usage: scripts/i386-run.sh ROOT [--bind DIR]... [--] COMMAND [ARG]...
set -euo pipefail

root=$1
shift
binds=()
while [ $# -gt 0 ]; do
    case $1 in
    --bind)
        binds+=("$(realpath "$2")")
        shift 2
        ;;
    --)
        shift
        break
        ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: i386-run.sh ROOT [--bind DIR]... [--] COMMAND [ARG]..." >&2; exit 2; }
[ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ] && binds+=("$(dirname "$(realpath "$XAUTHORITY")")")
[ -d /tmp/.X11-unix ] && binds+=(/tmp/.X11-unix)

# The inner shell gets the root, the folders and the command as its arguments.
exec unshare --mount --propagation private bash -euc '
    root=$1 count=$2
    shift 2
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    for ((i = 0; i < count; ++i)); do
        mkdir -p "$root$1"
        mount --bind "$1" "$root$1"
        shift
    done
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    exec chroot "$root" "$@"
' i386-run "$root" "${#binds[@]}" "${binds[@]}" "$@"
