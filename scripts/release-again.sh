#!/usr/bin/env bash
# Checks that the release in DIR comes out the same again: clones this
# repository's HEAD into a folder whose path has a space and Chinese
# characters, as users' folders have, runs scripts/release.sh there under
# another umask, time zone and locale, and compares the two SHA256SUMS.
# Usage: scripts/release-again.sh DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

dist=$(realpath "${1:?usage: release-again.sh DIR}")
work=$(mktemp -d)
trap 'remove_tree "$work"' EXIT
clone="$work/另一个 克隆/brevanta"
git clone -q --no-hardlinks "$ROOT" "$clone"
(umask 077 && TZ=America/Sao_Paulo LANG=zh_CN.UTF-8 LC_ALL= "$clone/scripts/release.sh") >"$work/log" 2>&1 ||
    { tail -n 40 "$work/log" >&2; exit 1; }
if ! diff "$dist/SHA256SUMS" "$clone/dist/$(basename "$dist")/SHA256SUMS"; then
    echo "release-again.sh: another clone gave other bytes; diffoscope on each file that differs shows where" >&2
    exit 1
fi
echo "Another clone gave the same SHA256SUMS"
