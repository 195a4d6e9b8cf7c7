#!/usr/bin/env bash
# Builds downloads of the release twice, each from a source tree of its own, and
# checks that the two give the same bytes: BUILD_SCRIPT (one of the release's
# build scripts, e.g. scripts/build-windows.sh) runs in a copy of SOURCE_DIR at
# OUT/one/src, and in another at a path with a space and Chinese characters and
# another depth, as users' folders have, on another file system where there is
# one (a tmpfs in /dev/shm), whose files were changed at another time, under
# another umask, time zone and locale. Where two files differ,
# diffoscope says where. What the first build made stays in OUT/one/out, its
# sources in OUT/one/src and their time in OUT/source-date-epoch, for the tests
# that check it.
# Usage: reproducible_test.sh SOURCE_DIR OUT BUILD_SCRIPT
source "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"

source_dir=$(realpath "$1")
out=$(realpath -m "$2")
script=$3

# The sources alone: what git tracks, or, without git, all but the builds.
copy_source() {
    mkdir -p "$1"
    if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
        git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
            tar -C "$source_dir" --null -T - -cf - | tar -C "$1" --touch -xf -
    else
        tar -C "$source_dir" --exclude='./build-*' --exclude=./dist -cf - . | tar -C "$1" --touch -xf -
    fi
}

rm -rf "$out"
one=$out/one
two="$out/二号 build/deeper"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    two="$(mktemp -d /dev/shm/brevanta.XXXXXX)/二号 build/deeper"
    at_exit=(rm -rf "${two%/二号 build/deeper}")
fi
copy_source "$one/src"
copy_source "$two/src"
# No build may take a file's own time: those of the second copy are long past.
find "$two/src" -exec touch -h -d '2001-02-03 04:05:06' {} +
# The time comes from the sources' commit; the copies have no git of their own.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || date -u +%s)
fi
export SOURCE_DATE_EPOCH
# For the tests that build from these sources again.
echo "$SOURCE_DATE_EPOCH" >"$out/source-date-epoch"
(cd "$one/src" && "./$script" "$one/out") >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the first build"; }
(
    cd "$two/src" && umask 077 && TZ=Asia/Shanghai LANG=zh_CN.UTF-8 LC_ALL= "./$script" "$two/out"
) >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the second build"; }

(cd "$one/out" && find . -type f | sort) >"$work/one"
(cd "$two/out" && find . -type f | sort) >"$work/two"
diff "$work/one" "$work/two" || fail "the two builds made different files"
[ -s "$work/one" ] || fail "the build made nothing"
while read -r file; do
    if ! cmp -s "$one/out/$file" "$two/out/$file"; then
        command -v diffoscope >/dev/null && diffoscope "$one/out/$file" "$two/out/$file" | head -n 100 >&2
        fail "two builds of the same sources gave different bytes: $file"
    fi
done <"$work/one"
# Nor does any name the folder it was built in.
! grep -rlF "$out" "$one/out" "$two/out" || fail "a download holds its build path"
! grep -rlF "$two" "$one/out" "$two/out" || fail "a download holds its build path"
echo "1 passed, 0 failed"
