#!/usr/bin/env bash
# The inside of in_private_mounts (scripts/common.sh), as PID 1 of its new
# namespaces: makes DIR a mount of its own, whose mounts propagate nowhere,
# before anything is mounted in it, runs COMMAND, and unmounts DIR again.
# Where / is no mount point (in a chroot), its propagation cannot be changed,
# and on a host whose mounts are shared, as systemd makes them, that one bind
# of DIR onto itself is all that the outer namespace sees, until it goes.
# Usage: private-mounts.sh DIR COMMAND...
set -euo pipefail

dir=$1
shift
mount --bind "$dir" "$dir"
mount --make-rprivate "$dir"
code=0
"$@" || code=$?
umount -l "$dir"
exit "$code"
