#!/usr/bin/env bash
# Checks the Debian package that the release builds, as
# tests/reproducible_test.sh left it in DIR: lintian finds neither errors nor
# warnings, and it carries the licence and the changelog of this version.
# Usage: package_test.sh DIR
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"

packages=("$1"/brevanta_*_amd64.deb)
[ ${#packages[@]} = 1 ] && [ -f "${packages[0]}" ] || fail "not one package in $1"
deb=${packages[0]}
lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian: $(lintian "$deb" 2>&1)"
[ "$(dpkg-deb -f "$deb" Version)" = "$(table .version)" ] || fail "the package's version is not $(table .version)"
dpkg-deb -x "$deb" "$work/unpacked"
grep -q 'Permission is hereby granted' "$work/unpacked/usr/share/doc/brevanta/copyright" ||
    fail "the copyright file holds no licence"
zcat "$work/unpacked/usr/share/doc/brevanta/changelog.gz" | sed -n 1p |
    grep -qF "brevanta ($(table .version))" || fail "the changelog's entry is not this version's"
echo "1 passed, 0 failed"
