#!/usr/bin/env bash
# Runs a command as root inside the i386 root that scripts/i386-root.sh builds,
# with the root's qemu-user (ROOT/usr/local/lib/brevanta/qemu-i386) running its
# i386 programs through binfmt_misc, and leaves the machine as it found it.
#
# Where the kernel gives each user namespace a binfmt_misc table of its own
# (Linux 6.7 and later), the command runs in new user, mount and PID namespaces,
# every ID mapped to itself, whose table holds that one format: the host's table
# never changes, and the namespaces, with their mounts and any process left in
# them, end with the command. Elsewhere (an older kernel, or inside a chroot,
# where no user namespace can be made) an i386 handler that the host already has
# is used as it is; without one, the format is registered in the host's table for
# the run and removed afterwards.
#
# The root gets /proc, /dev, the X server's sockets and its authority file, and
# each folder given with --bind at the same path, so that paths mean the same
# inside and out. Usage: scripts/i386-run.sh ROOT [--bind DIR]... [--] COMMAND [ARG]...
set -euo pipefail

root=$(realpath "$1")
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
qemu=$root/usr/local/lib/brevanta/qemu-i386
MOUNTS=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/mounts.sh
export MOUNTS
[ -x "$qemu" ] || { echo "i386-run.sh: $root has no $qemu" >&2; exit 2; }

# Inside the new mount namespace: mounts, the format when asked, then chroot.
# Arguments: the root, the name to register the format under or "", the
# interpreter, the number of folders, the folders, the command.
inside='
    root=$1 format=$2 qemu=$3 count=$4
    shift 4
    binfmt=/proc/sys/fs/binfmt_misc
    source "$MOUNTS"
    unset MOUNTS
    undo() {
        if [ -n "${registered:-}" ]; then echo -1 >"$registered" 2>/dev/null || true; fi
        undo_mounts
    }
    trap undo EXIT
    mount_for_run -t proc proc "$root/proc"
    mount_for_run --rbind /dev "$root/dev"
    for ((i = 0; i < count; ++i)); do
        mkdir -p "$root$1"
        mount_for_run --bind "$1" "$root$1"
        shift
    done
    if [ -n "$format" ]; then
        table=$binfmt
        if [ "$format" = brevanta-i386 ]; then
            # This user namespace'"'"'s own table, empty until now.
            table=$root$binfmt
            mount -t binfmt_misc binfmt_misc "$table"
        elif [ ! -e "$table/register" ]; then
            # The host'"'"'s table, mounted where only this namespace sees it.
            mount_for_run -t binfmt_misc binfmt_misc "$table"
        fi
        magic="\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00"
        mask="\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff"
        # Opened now (F), so that the interpreter runs inside the root too.
        printf "%s" ":$format:M::$magic:$mask:$qemu:F" >"$table/register"
        registered=$table/$format
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    code=0
    chroot "$root" "$@" || code=$?
    exit "$code"
'

# Whether this kernel and this process can give a user namespace a binfmt_misc
# table of its own.
own_table_possible() {
    unshare --user --map-root-user --mount \
        sh -c 'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc' 2>/dev/null
}

if own_table_possible; then
    # The new namespaces map every ID to itself, as only a process outside them
    # can; the command waits on a pipe until they do.
    fifo=$(mktemp -u)
    mkfifo -m 600 "$fifo"
    exec 4<>"$fifo"
    rm -f "$fifo"
    unshare --user --mount --pid --fork --kill-child bash -c '
        read -r go <&4
        exec 4>&-
        [ "$go" = go ] || exit 125
        exec bash -euc "$0" i386-run "$@"' "$inside" "$root" brevanta-i386 "$qemu" "${#binds[@]}" "${binds[@]}" "$@" &
    pid=$!
    until [ "$(readlink "/proc/$pid/ns/user" 2>/dev/null || echo gone)" != "$(readlink /proc/self/ns/user)" ]; do
        sleep 0.01
    done
    go=no
    if echo '0 0 4294967295' >"/proc/$pid/uid_map" && echo '0 0 4294967295' >"/proc/$pid/gid_map"; then
        go=go
    fi
    echo "$go" >&4
    exec 4>&-
    code=0
    wait "$pid" || code=$?
    exit "$code"
fi

# The host's table. Formats left by runs that were killed go first.
binfmt=/proc/sys/fs/binfmt_misc
format=brevanta-i386-$$
for entry in "$binfmt"/brevanta-i386-*; do
    [ -e "$entry" ] || continue
    kill -0 "${entry##*-}" 2>/dev/null || echo -1 >"$entry" 2>/dev/null || true
done
for entry in "$binfmt"/*; do
    case ${entry##*/} in register | status | brevanta-i386-*) continue ;; esac
    if grep -qx enabled "$entry" 2>/dev/null &&
        grep -q '^magic 7f454c46010101000000000000000000020003' "$entry"; then
        format= # the host's own handler
        break
    fi
done

# Inside a chroot (as on a build machine that is itself one), / is no mount point
# and its propagation cannot be made private; the mounts are then undone on the
# way out, which also undoes them wherever they propagated.
propagation=private
mountpoint -q / || propagation=unchanged
exec unshare --mount --propagation "$propagation" bash -euc "$inside" \
    i386-run "$root" "$format" "$qemu" "${#binds[@]}" "${binds[@]}" "$@"
