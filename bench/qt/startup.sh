#!/usr/bin/env bash
# Start-up time (from exec to the window being mapped) and peak memory (VmHWM at
# that moment) of a program, median of RUNS, under the current X display.
# Prints both as "microseconds kilobytes".
# Usage: startup.sh WINDOW_TITLE RUNS PROGRAM [ARGUMENTS...]
set -euo pipefail

title=$1
runs=$2
shift 2
program=("$@")
times=()
peaks=()
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    QT_QPA_PLATFORM=xcb "${program[@]}" 2>/dev/null &
    pid=$!
    until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "${program[0]} ended before showing a window" >&2; exit 1; }
        # Polling flat out fills the X server's listen queue and the program
        # under test then fails to connect.
        sleep 0.002
    done
    end=$(date +%s%N)
    peaks+=("$(awk '/VmHWM/{print $2}' "/proc/$pid/status")")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    times+=("$(((end - start) / 1000))")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }
echo "$(median "${times[@]}") $(median "${peaks[@]}")"
