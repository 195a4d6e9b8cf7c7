#!/usr/bin/env bash
# Runs a command as root in the i386 root that scripts/i386-root.sh builds, in
# new mount and PID namespaces that end with it, with the X server of DISPLAY
# and each folder given with --bind at its own path, so that paths mean the
# same inside and out. Usage: scripts/i386-run.sh ROOT [--bind DIR]... -- COMMAND...
set -euo pipefail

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
propagation=private
mountpoint -q / || propagation=unchanged
exec unshare --mount --pid --fork --kill-child --propagation "$propagation" \
    "$(dirname "${BASH_SOURCE[0]}")/in-root.sh" "$root" "" "${#binds[@]}" "${binds[@]}" \
    "${#environment[@]}" "${environment[@]}" "$@"
