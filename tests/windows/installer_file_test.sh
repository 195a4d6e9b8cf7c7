#!/usr/bin/env bash
# Checks the release's installer as a file, as Windows shows it before it runs:
# a 32-bit program whose version information is the release's.
# Usage: installer_file_test.sh DIR
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/versioninfo.sh"

setups=("$1"/brevanta-*-setup.exe)
[ ${#setups[@]} = 1 ] && [ -f "${setups[0]}" ] || fail "not one installer in $1"
x86_64-w64-mingw32-objdump -p "${setups[0]}" >"$work/headers"
grep -q 'file format pei-i386' "$work/headers" || fail "not a 32-bit program"
check_version_info "${setups[0]}" "$(table .version)" "$(table .version)"
echo "1 passed, 0 failed"
