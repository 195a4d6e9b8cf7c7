#!/usr/bin/env bash
# Runs a command inside the i386 root that scripts/i386-root.sh builds, as root,
# in a mount namespace of its own, with nothing left mounted afterwards: the root
# gets /proc, /dev, the X server's sockets and its authority file, and each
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

# Inside a chroot (as on a build machine that is itself one), / is no mount point
# and its propagation cannot be made private; the mounts are then undone on the
# way out, which also undoes them wherever they propagated.
propagation=private
mountpoint -q / || propagation=unchanged

# The inner shell gets the root, the folders and the command as its arguments.
exec unshare --mount --propagation "$propagation" bash -euc '
    root=$1 count=$2
    shift 2
    mounted=()
    undo() {
        for ((i = ${#mounted[@]} - 1; i >= 0; --i)); do
            umount -l "${mounted[i]}" 2>/dev/null || true
        done
    }
    trap undo EXIT
    mount -t proc proc "$root/proc" && mounted+=("$root/proc")
    mount --rbind /dev "$root/dev" && mounted+=("$root/dev")
    for ((i = 0; i < count; ++i)); do
        mkdir -p "$root$1"
        mount --bind "$1" "$root$1" && mounted+=("$root$1")
        shift
    done
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    code=0
    chroot "$root" "$@" || code=$?
    exit "$code"
' i386-run "$root" "${#binds[@]}" "${binds[@]}" "$@"
