#!/usr/bin/env bash
# Runs a command as root in the i386 root that scripts/i386-root.sh builds, in
# new mount and PID namespaces that end with it, with the X server of DISPLAY
# and each folder given with --bind at its own path, so that paths mean the
# same inside and out. Usage: scripts/i386-run.sh ROOT [--bind DIR]... -- COMMAND...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

root=$(realpath "${1:?usage: i386-run.sh ROOT [--bind DIR]... -- COMMAND...}")
shift
binds=()
while [ "${1:-}" = --bind ]; do
    binds+=("$(realpath "$2")")
    shift 2
done
[ "${1:-}" = -- ] && shift
[ $# -gt 0 ] || { echo "usage: i386-run.sh ROOT [--bind DIR]... -- COMMAND..." >&2; exit 2; }
environment=(HOME=/root PATH=/usr/local/bin:/usr/bin:/bin LC_ALL=C.UTF-8)
[ -d /tmp/.X11-unix ] && binds+=(/tmp/.X11-unix)
[ -z "${DISPLAY:-}" ] || environment+=("DISPLAY=$DISPLAY")
if [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ]; then
    binds+=("$(dirname "$(realpath "$XAUTHORITY")")")
    environment+=("XAUTHORITY=$(realpath "$XAUTHORITY")")
fi
# While this runs, the root is in use: scripts/i386-root.sh deletes no root
# that a run holds.
exec 8<"$root/.complete"
flock -s 8
in_private_mounts "$root" "$ROOT/scripts/in-root.sh" "$root" "" "${#binds[@]}" "${binds[@]}" \
    "${#environment[@]}" "${environment[@]}" "$@"
