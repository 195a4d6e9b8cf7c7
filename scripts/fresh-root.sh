#!/usr/bin/env bash
# Runs a command in a fresh Debian root, as root: debootstrap's minbase of the
# release SUITE for the machine ARCH (the host's, by default), with
# ca-certificates, git and sudo, as a new machine has it, made for the command
# and removed afterwards. Each folder given with --bind is there at its own
# path; the command runs with an empty environment but for HOME, PATH and what
# --env names, in new mount and PID namespaces that end with it, so that nothing
# it mounts or starts outlives it; so does debootstrap. The root comes from the
# system's own Debian archive (debian_mirror, scripts/common.sh), through apt's
# proxy. The packages that debootstrap and the command's apt fetch are kept in
# the cache, for the next root; runs for one release take turns on it.
# Usage: scripts/fresh-root.sh [--arch ARCH] [--bind DIR]... [--env NAME=VALUE]... SUITE -- COMMAND...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

usage="usage: fresh-root.sh [--arch ARCH] [--bind DIR]... [--env NAME=VALUE]... SUITE -- COMMAND..."
arch=$(dpkg --print-architecture)
binds=()
environment=(HOME=/root USER=root LOGNAME=root SHELL=/bin/bash TERM=dumb
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
while [ $# -gt 0 ]; do
    case $1 in
    --arch) arch=$2 && shift 2 ;;
    --bind) binds+=("$(realpath "$2")") && shift 2 ;;
    --env) environment+=("$2") && shift 2 ;;
    --) shift && break ;;
    -*) echo "$usage" >&2 && exit 2 ;;
    *) suite=$1 && shift ;;
    esac
done
[ -n "${suite:-}" ] && [ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "fresh-root.sh: debootstrap and chroot need root" >&2; exit 1; }
install_missing debootstrap
mirror=$(debian_mirror)
cache=$(cache_dir)/debian-$suite-$arch
mkdir -p "$cache/debootstrap" "$cache/apt"
# Runs of the same release and machine take turns: apt neither waits for
# another's hold on the packages' folder, nor shares it.
exec 9>"$cache/lock"
flock 9

# Not in /tmp, which in a root of this kind is a tmpfs, and nodev: a root made
# inside one must be able to open its device nodes.
work=$(mktemp -d "/var/tmp/brevanta-$suite-$arch.XXXXXX")
trap 'remove_tree "$work"' EXIT
echo "Making a fresh $suite root for $arch in $work" >&2
use_apt_proxy
mkdir "$work/root"
in_private_mounts "$work/root" debootstrap --arch="$arch" --variant=minbase --include=ca-certificates,git,sudo \
    --cache-dir="$cache/debootstrap" "$suite" "$work/root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 40 "$work/debootstrap.log" >&2; exit 1; }
cp -L /etc/resolv.conf "$work/root/etc/resolv.conf"
use_apt_proxy "$work/root"
# A machine on this network trusts the certificate authorities that its
# administrator added, as this one does; they are taken in once the root has
# its devices.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    cp /usr/local/share/ca-certificates/*.crt "$work/root/usr/local/share/ca-certificates/"
    set -- sh -c 'update-ca-certificates >/dev/null 2>&1 && exec "$@"' update-ca-certificates "$@"
fi

code=0
in_private_mounts "$work/root" "$ROOT/scripts/in-root.sh" "$work/root" "$cache/apt" "${#binds[@]}" "${binds[@]}" \
    "${#environment[@]}" "${environment[@]}" "$@" </dev/null || code=$?
exit "$code"
