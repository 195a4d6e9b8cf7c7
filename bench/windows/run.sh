#!/usr/bin/env bash
# Runs the Windows program's benchmarks, built in BUILD_DIR, under the Wine of
# this system (the host's, or the i386 root's), in a fresh prefix at 96 DPI:
# the click, then the start-up of a bare window with one Chinese label and of
# the program, each the median of RUNS. Run it in an X server. The bare window
# takes its size and text from the table of expectations.
# Usage: bench/windows/run.sh BUILD_DIR RUNS [CLICK_BENCH_ARGUMENT]...
set -euo pipefail

build=$(realpath "$1")
runs=$2
shift 2
table=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../../tests/expectations.json
read -r width height < <(jq -r '.window.clientSize | "\(.[0]) \(.[1])"' "$table")
label=$(jq -r '.controls[] | select(.kind == "notes") | .lines[0:2] | join(" ")' "$table")
caption=$(jq -r '.window.caption' "$table")

WINEPREFIX=$(mktemp -d)/wine
export WINEPREFIX WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$(dirname "$WINEPREFIX")"' EXIT
"$(dirname "${BASH_SOURCE[0]}")/../../tests/windows/wine-prefix.sh" "$WINEPREFIX" 96 >/dev/null 2>&1
dos() { winepath -w "$1"; }
wine "$build/bench/windows/click_bench.exe" "$@"
wine "$build/bench/windows/startup_bench.exe" "$(dos "$build/bench/windows/bare_window.exe")" Bare "$runs" \
    "$width" "$height" "$label"
wine "$build/bench/windows/startup_bench.exe" "$(dos "$build/app/windows/brevanta.exe")" "$caption" "$runs"
