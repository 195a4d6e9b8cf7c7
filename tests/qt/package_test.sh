#!/usr/bin/env bash
# Builds the Debian package twice from the same sources, in two build folders of
# different names and depths, with the time of the last commit as the build
# time; checks that the two packages are byte for byte the same and that lintian
# finds neither errors nor warnings. Usage: package_test.sh SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"

source_dir=$1

SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || date -u +%s)
export SOURCE_DATE_EPOCH
packages=()
for build in "$work/one" "$work/two/deeper"; do
    cmake -S "$source_dir" --preset default -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "configure"; }
    cmake --build "$build" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "build"; }
    (cd "$build" && cpack -G DEB) >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "cpack"; }
    packages+=("$(echo "$build"/brevanta_*.deb)")
done

if ! cmp "${packages[@]}"; then
    command -v diffoscope >/dev/null && diffoscope "${packages[@]}" | head -n 100 >&2
    fail "two builds of the same sources gave different packages"
fi
lintian --fail-on error,warning --tag-display-limit 0 "${packages[0]}" ||
    fail "lintian: $(lintian "${packages[0]}" 2>&1)"
echo "1 passed, 0 failed"
