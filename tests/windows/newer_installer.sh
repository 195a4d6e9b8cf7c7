#!/usr/bin/env bash
# Makes, from a release's zips, an installer of the next version (the
# release's, its last number one more), to upgrade the release with, and
# prints its path: OUT/brevanta-NEXT-setup.exe.
# Usage: newer_installer.sh DIR OUT
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"

dir=$1
out=$(realpath -m "$2")
version=$(table .version)
next=${version%.*}.$((${version##*.} + 1))
mkdir -p "$out"
for machine in x86_64 i686; do
    unzip -q "$dir/brevanta-$version-windows-$machine.zip" -d "$work/$machine"
done
x86_64=$work/x86_64/brevanta-$version-windows-x86_64
i686=$work/i686/brevanta-$version-windows-i686
"$(dirname "${BASH_SOURCE[0]}")/../../scripts/make-installer.sh" "$out/brevanta-$next-setup.exe" "$next" "$next" \
    "$x86_64/brevanta.exe" "$i686/brevanta.exe" "$x86_64/LICENSE.txt" "$x86_64/THIRD-PARTY-NOTICES.txt" >&2
echo "$out/brevanta-$next-setup.exe"
