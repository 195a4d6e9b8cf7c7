#!/usr/bin/env bash
# The scripts that make and enter Debian roots keep their mounts to
# themselves wherever they run, even in a chroot on a host whose mounts are
# shared, as systemd makes them: there / is no mount point, and what is mounted
# under it reaches the host. This makes such a host (a mount namespace of its
# own, with every mount made shared) and such a chroot in it, runs the scripts
# in the chroot, and checks the host's mount table while and after they run:
#  - scripts/i386-run.sh, into a root of the host's /usr;
#  - scripts/fresh-root.sh, with a debootstrap that makes such a root, twice at
#    once, and with one that fails with its /proc still mounted, as one killed
#    would; the fresh root's folder must go all the same.
# Root only. Usage: mounts_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
needs_root "mounting needs root"
project=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$project/scripts/common.sh"

# What follows runs in the simulated host, in namespaces of its own with the
# work folder a private mount (in_private_mounts): this shell stays outside,
# where nothing is mounted in the work folder that it removes, and nothing the
# test mounts reaches the system it runs on, a chroot's included.
if [ "${1:-}" != --host ]; then
    in_private_mounts "$work" "$0" --host "$work"
    exit
fi
dir=$2
# The host's mounts shared, as systemd makes them, but with none of the
# system's: each is first cut from its peers.
for point in / /dev "$dir"; do
    ! mountpoint -q "$point" || { mount --make-rprivate "$point" && mount --make-rshared "$point"; }
done

# The chroot: the host's programs, settings and packages' state, its /dev,
# /proc and /sys, and this checkout, each mounted from the host, as schroot
# mounts them; none of the certificates a network adds, which a root would
# take in with programs of its own.
chroot=$dir/chroot
mkdir -p "$chroot"/{usr,etc,dev,proc,sys,tmp,var/tmp,var/lib/dpkg,root,sync,shim} "$chroot$project"
for path in usr etc var/lib/dpkg; do mount --bind "/$path" "$chroot/$path"; done
mount -t tmpfs none "$chroot/usr/local/share/ca-certificates"
for path in bin sbin lib lib64; do [ ! -e "/$path" ] || ln -s "usr/$path" "$chroot/$path"; done
mount --rbind /dev "$chroot/dev"
mount -t proc proc "$chroot/proc"
mount --rbind /sys "$chroot/sys"
mount --bind "$project" "$chroot$project"
mkdir "$dir/sync"
mount --bind "$dir/sync" "$chroot/sync"

# A debootstrap that makes a root of empty folders, into which fresh-root.sh
# binds the host's /usr; with SHIM=fail, it mounts the root's /proc, and fails.
cat >"$chroot/shim/debootstrap" <<'SHIM'
#!/bin/sh
eval "root=\${$(($# - 1))}"
mkdir -p "$root/proc" "$root/sys" "$root/dev" "$root/tmp" "$root/etc" "$root/var/cache/apt/archives" "$root/usr"
[ "$SHIM" != fail ] || { mount -t proc proc "$root/proc"; exit 1; }
for dir in bin sbin lib lib64; do [ ! -e "/$dir" ] || ln -s "usr/$dir" "$root/$dir"; done
SHIM
chmod +x "$chroot/shim/debootstrap"

# A root for i386-run.sh, of the host's /usr.
fake=$chroot/var/tmp/root
mkdir -p "$fake"/{proc,sys,dev,tmp,usr,sync}
for path in bin sbin lib lib64; do [ ! -e "/$path" ] || ln -s "usr/$path" "$fake/$path"; done
touch "$fake/.complete"

# The host's mounts: all but the bind of a root onto itself that a run may
# make, under the chroot's /var/tmp, which shows in the host while it runs.
mounts() { grep -v " $chroot/var/tmp/" /proc/self/mountinfo; }
mounts >"$work/before"
in_chroot() {
    chroot "$chroot" env -i PATH=/shim:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        BREVANTA_CACHE=/var/tmp/cache BREVANTA_MIRROR=http://mirror.invalid/debian "$@"
}
# A command in the root that waits until the host's mounts are looked at.
waits="touch /sync/ready-\$1; until [ -e /sync/go-\$1 ]; do sleep 0.05; done"
# However the test ends, no command is left waiting.
at_exit=(touch "$dir/sync/go-i386" "$dir/sync/go-1" "$dir/sync/go-2")
# Waits until one of the runs named has started its command, checks the host's
# mounts, and lets that run go on. Usage: while_running WHAT RUN...
while_running() {
    local what=$1 run
    shift
    ready() { for run in "$@"; do [ ! -e "$dir/sync/ready-$run" ] || return 0; done; false; }
    wait_for 120 ready "$@" || fail "$what did not start its command"
    mounts | diff "$work/before" - || fail "$what changed the host's mounts while it ran"
    mv "$dir/sync/ready-$run" "$dir/sync/done-$run"
    touch "$dir/sync/go-$run"
}

in_chroot "$project/scripts/i386-run.sh" /var/tmp/root --bind /usr --bind /sync -- sh -c "$waits" sh i386 &
while_running i386-run.sh i386
wait $! || fail "i386-run.sh failed"
mounts | diff "$work/before" - || fail "i386-run.sh left the host's mounts changed"

for run in 1 2; do
    in_chroot "$project/scripts/fresh-root.sh" --bind /usr --bind /sync bookworm -- sh -c "$waits" sh "$run" &
    pids[run]=$!
done
# They take turns, in either order.
while_running "one of two fresh-root.sh runs at once" 1 2
while_running "the other of two fresh-root.sh runs at once" 1 2
wait "${pids[1]}" || fail "the first of two fresh-root.sh runs at once failed"
wait "${pids[2]}" || fail "the second of two fresh-root.sh runs at once failed"
mounts | diff "$work/before" - || fail "fresh-root.sh left the host's mounts changed"

code=0
in_chroot env SHIM=fail "$project/scripts/fresh-root.sh" bookworm -- true 2>"$work/err" || code=$?
[ "$code" = 1 ] || fail "fresh-root.sh with a failing debootstrap ended with $code: $(cat "$work/err")"
mounts | diff "$work/before" - || fail "a failed debootstrap left the host's mounts changed"
left=$(find "$chroot/var/tmp" -maxdepth 1 -name 'brevanta-*')
[ -z "$left" ] || fail "a failed debootstrap left its root behind: $left ($(cat "$work/err"))"
echo "1 passed, 0 failed"
