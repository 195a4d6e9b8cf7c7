#!/usr/bin/env bash
# Runs the README's test command as a new user would, on a Debian release that
# this machine may not run: in a fresh root of that release (debootstrap's
# minbase, with git, sudo and CA certificates), made here and removed afterwards.
# A clone of this repository's HEAD runs scripts/test.sh there as root, with an
# empty environment, in new mount and PID namespaces that end with it, so that
# nothing it mounts or starts outlives it. Arguments after SUITE go to test.sh;
# BREVANTA_WEB, BREVANTA_WINDOWS and BREVANTA_I386 are passed on.
# Usage: scripts/test-fresh-root.sh SUITE [ARGUMENT]...   (e.g. trixie)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

suite=${1:?usage: test-fresh-root.sh SUITE [ARGUMENT]...}
shift
mirror=http://deb.debian.org/debian
[ "$(id -u)" = 0 ] || { echo "test-fresh-root.sh: debootstrap and chroot need root" >&2; exit 1; }
install_missing debootstrap git

work=$(mktemp -d "${TMPDIR:-/tmp}/brevanta-$suite.XXXXXX")
trap 'remove_tree "$work"' EXIT
echo "Making a fresh $suite root in $work"
debootstrap --variant=minbase --include=ca-certificates,git,sudo "$suite" "$work/root" "$mirror" \
    >"$work/debootstrap.log" 2>&1 || { tail -n 40 "$work/debootstrap.log" >&2; exit 1; }
git clone -q --no-hardlinks "$ROOT" "$work/root/root/project"
cp -L /etc/resolv.conf "$work/root/etc/resolv.conf"
# A machine on this network trusts the certificate authorities that its
# administrator added, as this one does.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    cp /usr/local/share/ca-certificates/*.crt "$work/root/usr/local/share/ca-certificates/"
    chroot "$work/root" update-ca-certificates >/dev/null
fi

environment=(HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
for name in BREVANTA_WEB BREVANTA_WINDOWS BREVANTA_I386; do
    [ -z "${!name:-}" ] || environment+=("$name=${!name}")
done

# Inside a chroot, / is no mount point and its propagation cannot be made
# private; the mounts are then undone on the way out.
propagation=private
mountpoint -q / || propagation=unchanged
MOUNTS=$ROOT/scripts/mounts.sh unshare --mount --pid --fork --kill-child --propagation "$propagation" bash -euc '
    root=$1 count=$2
    shift 2
    environment=("${@:1:count}")
    shift "$count"
    source "$MOUNTS"
    unset MOUNTS
    trap undo_mounts EXIT
    mount_for_run -t proc proc "$root/proc"
    mount_for_run -t sysfs sysfs "$root/sys"
    mount_for_run --rbind /dev "$root/dev"
    mount_for_run -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
    mount_for_run -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp"
    code=0
    chroot "$root" env -i "${environment[@]}" \
        bash -lc "cd /root/project && exec scripts/test.sh \"\$@\"" test.sh "$@" </dev/null || code=$?
    exit "$code"
' fresh-root "$work/root" "${#environment[@]}" "${environment[@]}" "$@"
