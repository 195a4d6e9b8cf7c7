# Mounts for a command run in a root, each undone when the shell that made them
# exits, however it exits, the last first. Sourced, not run, by the shell inside
# the new mount namespace of scripts/i386-run.sh and scripts/test-fresh-root.sh.
# Usage: mount_for_run [MOUNT ARGUMENT]... TARGET

mounted=()
undo_mounts() {
    for ((i = ${#mounted[@]} - 1; i >= 0; --i)); do
        umount -l "${mounted[i]}" 2>/dev/null || true
    done
}
mount_for_run() {
    mount "$@" && mounted+=("${!#}")
}
trap "exit 130" INT
trap "exit 143" TERM
trap "exit 129" HUP
