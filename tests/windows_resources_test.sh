#!/usr/bin/env bash
# Compiles the Windows resource script with windres and reads the version
# information and the icon back from the compiled resources.
# Usage: windows_resources_test.sh WINDRES RC_FILE VERSION
set -euo pipefail

windres=$1
rc=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# windres preprocesses with the MinGW C compiler; the host's cpp serves as well.
preprocessor=()
command -v x86_64-w64-mingw32-gcc >/dev/null || preprocessor=(--preprocessor=cpp)
"$windres" "${preprocessor[@]}" -i "$rc" -O res -o "$work/brevanta.res"
"$windres" -i "$work/brevanta.res" -J res -O rc -o "$work/decompiled.rc"

commas=${version//./, }
fail() { echo "FAIL: $*" >&2; cat "$work/decompiled.rc" >&2; exit 1; }
grep -Eq "^ *FILEVERSION ${commas}\$" "$work/decompiled.rc" || fail "file version is not $version"
grep -Eq "^ *PRODUCTVERSION ${commas}\$" "$work/decompiled.rc" || fail "product version is not $version"
grep -Fq "VALUE \"FileVersion\", \"$version\"" "$work/decompiled.rc" || fail "FileVersion string"
grep -Fq "VALUE \"ProductVersion\", \"$version\"" "$work/decompiled.rc" || fail "ProductVersion string"
grep -Fq 'VALUE "ProductName", "Brevanta"' "$work/decompiled.rc" || fail "ProductName"
# One icon group holding the seven sizes from 16 to 256 pixels.
[ "$(grep -c 'RT_GROUP_ICON' "$work/decompiled.rc")" = 1 ] || fail "not one icon group"
[ "$(grep -c 'RT_ICON' "$work/decompiled.rc")" = 7 ] || fail "not seven icon sizes"
echo "1 passed, 0 failed"
