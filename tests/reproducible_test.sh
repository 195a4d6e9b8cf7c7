#!/usr/bin/env bash
# Builds downloads of the release twice, each from a source tree of its own, and
# checks that the two give the same bytes: BUILD_SCRIPT (one of the release's
# build scripts, e.g. scripts/build-windows.sh) runs in a copy of SOURCE_DIR at
# OUT/one/src, and in another at a path with a space and Chinese characters and
# another depth, as users' folders have, on another file system where there is
# one (a tmpfs in /dev/shm), whose files were changed at another time, and made
# and built in another caller's environment (another_callers_environment,
# scripts/common.sh). Where two files differ,
# diffoscope says where. What the first build made stays in OUT/one/out, its
# sources in OUT/one/src and their time in OUT/source-date-epoch, for the tests
# that check it.
# Usage: reproducible_test.sh SOURCE_DIR OUT BUILD_SCRIPT
source "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

source_dir=$(realpath "$1")
out=$(realpath -m "$2")
script=$3

rm -rf "$out"
one=$out/one
two="$out/二号 build/deeper"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    two="$(mktemp -d /dev/shm/brevanta.XXXXXX)/二号 build/deeper"
    at_exit=(rm -rf "${two%/二号 build/deeper}")
fi
# The time comes from the sources' commit; the copies have no git of their own.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || date -u +%s)
fi
export SOURCE_DATE_EPOCH
copy_source "$source_dir" "$one/src"
mkdir "$work/environment"
(
    another_callers_environment "$work/environment"
    copy_source "$source_dir" "$two/src"
    [ "$(stat -c %a "$two/src/CMakeLists.txt")" = 600 ] || fail "the second copy's files are not made under umask 077"
    # No build may take a file's own time: those of the second copy are long past.
    find "$two/src" -exec touch -h -d '2001-02-03 04:05:06' {} +
)
# For the tests that build from these sources again.
echo "$SOURCE_DATE_EPOCH" >"$out/source-date-epoch"
(cd "$one/src" && "./$script" "$one/out") >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the first build"; }
(
    another_callers_environment "$work/environment"
    cd "$two/src" && "./$script" "$two/out"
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
# Nor does any name the folder it was built in, looked for in what the
# packages hold, unpacked. The installer's programs are the zips' own.
while read -r file; do
    for build in "$one" "$two"; do
        unpacked=$work/unpacked/${build##*/}/$file
        mkdir -p "$unpacked"
        case $file in
        *.deb) dpkg-deb -x "$build/out/$file" "$unpacked" ;;
        *.zip) unzip -q "$build/out/$file" -d "$unpacked" ;;
        *.tar.xz) tar -C "$unpacked" -xJf "$build/out/$file" ;;
        *) cp "$build/out/$file" "$unpacked/" ;;
        esac
    done
done <"$work/one"
! grep -rlF -e "$out" -e "$two" "$work/unpacked" || fail "a download holds its build path"
echo "1 passed, 0 failed"
