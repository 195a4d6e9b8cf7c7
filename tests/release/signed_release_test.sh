#!/usr/bin/env bash
# Signs a copy of the whole release in DIR (scripts/release.sh) with throwaway
# keys, as release day does with real ones (scripts/sign-release.sh), checks
# it with scripts/verify-release.sh --files-only, and makes it again from
# another clone with the detached signatures alone (scripts/release-again.sh
# --signatures), which must give the signed SHA256SUMS.
# Usage: signed_release_test.sh DIR
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/signinglib.sh"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)

dist=$work/$(basename "$1")
cp -a "$1" "$dist"
signing_keys

"$scripts/sign-release.sh" "$dist" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "sign-release.sh"; }
"$scripts/verify-release.sh" --files-only "$dist" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "verify-release.sh"; }
grep -qx 'The signatures: passed' "$work/log" || { cat "$work/log" >&2; fail "the signatures were not checked"; }
signatures=("$dist"/brevanta-*-authenticode.tar)
"$scripts/release-again.sh" "$dist" --signatures "${signatures[0]}" || fail "another clone, with the signatures"
echo "1 passed, 0 failed"
