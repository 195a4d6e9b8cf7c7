#!/usr/bin/env bash
# Checks that the release in DIR comes out the same again: clones this
# repository's HEAD into a folder whose path has a space and Chinese
# characters, as users' folders have, runs scripts/release.sh there in another
# caller's environment (another_callers_environment, scripts/common.sh: the
# clone's files are made under its umask), and compares the two SHA256SUMS and
# the APT repositories' Release files. With --signatures, the clone attaches
# a signed release's detached signatures, and must make its signed bytes.
# Usage: scripts/release-again.sh DIR [--signatures brevanta-LABEL-authenticode.tar]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

dist=$(realpath "${1:?usage: release-again.sh DIR [--signatures FILE]}")
options=()
[ "${2:-}" != --signatures ] || options=(--signatures "$(realpath "$3")")
work=$(mktemp -d)
trap 'remove_tree "$work"' EXIT
clone="$work/另一个 克隆/brevanta"
mkdir "$work/environment"
(
    another_callers_environment "$work/environment"
    git clone -q --no-hardlinks "$ROOT" "$clone"
    "$clone/scripts/release.sh" "${options[@]}"
) >"$work/log" 2>&1 || { tail -n 40 "$work/log" >&2; exit 1; }
again=$clone/dist/$(basename "$dist")
if ! diff "$dist/SHA256SUMS" "$again/SHA256SUMS" || ! cmp "$dist/apt/dists/stable/Release" "$again/apt/dists/stable/Release"; then
    echo "release-again.sh: another clone gave other bytes; diffoscope on each file that differs shows where" >&2
    exit 1
fi
echo "Another clone gave the same SHA256SUMS"
