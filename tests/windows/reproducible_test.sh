#!/usr/bin/env bash
# Builds the Windows program twice from the same sources, in two build folders of
# different names and depths, and checks that the two programs are byte for byte
# the same. Usage: reproducible_test.sh SOURCE_DIR PRESET, a Windows preset of
# CMakePresets.json
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"

source_dir=$1
preset=$2

programs=()
for build in "$work/one" "$work/two/deeper"; do
    cmake -S "$source_dir" --preset "$preset" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; fail "configure"; }
    cmake --build "$build" --target brevanta >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "build"; }
    programs+=("$build/app/windows/brevanta.exe")
done
cmp "${programs[@]}" || fail "two builds of the same sources gave different programs"
# Nor does either name the folder it was built in.
grep -q "$work" "${programs[0]}" && fail "the program holds its build path"
echo "1 passed, 0 failed"
