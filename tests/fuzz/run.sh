#!/usr/bin/env bash
# Builds the generator and its fuzz target with clang, libFuzzer and the
# sanitizers in a tree of its own, then fuzzes for a bounded time from the seed
# corpus. Usage: run.sh SOURCE_DIR BUILD_DIR SECONDS
set -euo pipefail

source_dir=$1
build_dir=$2
seconds=$3

cmake -S "$source_dir" --preset fuzz -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target generator_fuzz >/dev/null

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cd "$build_dir"
if ./tests/fuzz/generator_fuzz -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
    "$corpus" "$source_dir/tests/fuzz/corpus" >fuzz.log 2>&1; then
    grep -E '^(Done|stat::(number_of_executed_units|average_exec_per_sec|new_units_added))' fuzz.log
else
    tail -n 60 fuzz.log
    exit 1
fi
