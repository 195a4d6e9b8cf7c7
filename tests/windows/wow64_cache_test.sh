#!/usr/bin/env bash
# Wine's 32-bit DLLs, which scripts/wine-wow64.sh fetches into the cache, are
# never taken for whole when a run was stopped half way: a run is killed once
# the DLLs are on disk, and the next run gives a folder with all of them.
# /tmp is a tmpfs for it, as on Debian 13. It downloads Wine's i386 package
# twice, into a cache of the test's own. Usage: wow64_cache_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
script=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/wine-wow64.sh
export BREVANTA_CACHE=$work/cache
reason=$("$script" --kernel-only) || { echo "$reason"; exit 77; }
dpkg-query -W libwine >/dev/null 2>&1 || { echo "Skipped: no Wine here (libwine is not installed)"; exit 77; }
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=$work/tmp
    mkdir "$TMPDIR"
    mount -t tmpfs none "$TMPDIR" 2>/dev/null && at_exit=(umount "$TMPDIR") || TMPDIR=/dev/shm
fi

setsid "$script" >"$work/first" 2>&1 &
first=$!
dll() { find "$BREVANTA_CACHE" -name ntdll.dll -print -quit 2>/dev/null | grep -q .; }
# A first run that ends by itself before it has any DLL fails the test at once.
dll_or_ended() { dll || ! kill -0 "$first" 2>/dev/null; }
if ! wait_for 600 dll_or_ended || ! dll; then
    kill -KILL -- "-$first" 2>/dev/null
    cat "$work/first" >&2
    fail "the first run fetched no DLLs"
fi
kill -KILL -- "-$first" 2>/dev/null || true
wait "$first" 2>/dev/null || true

code=0
dlls=$("$script") || code=$?
[ "$code" = 0 ] || fail "the run after the killed one ended with $code: $dlls"
for name in ntdll.dll kernel32.dll user32.dll gdi32.dll comctl32.dll uxtheme.dll; do
    [ -f "$dlls/i386-windows/$name" ] || fail "the folder that the run after the killed one gave has no $name"
done
count=$(find "$dlls/i386-windows" -type f | wc -l)
[ "$count" -gt 500 ] || fail "the folder that the run after the killed one gave has only $count files"
echo "1 passed, 0 failed"
