#!/usr/bin/env bash
# Runs the README's test command as a new user would, on a Debian release that
# this machine may not run: a clone of this repository's HEAD runs
# scripts/test.sh in a fresh root of that release (scripts/fresh-root.sh), with
# an empty environment but for BREVANTA_WEB, BREVANTA_WINDOWS and BREVANTA_I386,
# which are passed on. Arguments after SUITE go to test.sh.
# Usage: scripts/test-fresh-root.sh SUITE [ARGUMENT]...   (e.g. trixie)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

suite=${1:?usage: test-fresh-root.sh SUITE [ARGUMENT]...}
shift
install_missing git
work=$(mktemp -d "${TMPDIR:-/tmp}/brevanta-test-$suite.XXXXXX")
trap 'remove_tree "$work"' EXIT
git clone -q --no-hardlinks "$ROOT" "$work/project"
options=()
for name in BREVANTA_WEB BREVANTA_WINDOWS BREVANTA_I386; do
    [ -z "${!name:-}" ] || options+=(--env "$name=${!name}")
done
"$ROOT/scripts/fresh-root.sh" --bind "$work" "${options[@]}" "$suite" -- \
    "$work/project/scripts/test.sh" "$@"
