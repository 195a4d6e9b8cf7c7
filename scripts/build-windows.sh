#!/usr/bin/env bash
# Installs what is missing and builds the Windows programs on Linux with
# MinGW-w64: DIR/x86_64/brevanta.exe, DIR/i686/brevanta.exe and the installer
# DIR/brevanta-VERSION-x86_64-setup.exe. Usage: scripts/build-windows.sh [DIR]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

dist=$(realpath -m "${1:-$ROOT/dist}")
install_missing "${WINDOWS_BUILD_PACKAGES[@]}"
for machine in x86_64 i686; do
    dir=$ROOT/build-windows-$machine-release
    BREVANTA_BUILD_TYPE=Release build_in "windows-$machine" "$dir" -DBUILD_TESTING=OFF >/dev/null
    mkdir -p "$dist/$machine"
    cp "$dir/app/windows/brevanta.exe" "$dist/$machine/brevanta.exe"
done
cp "$ROOT"/build-windows-x86_64-release/brevanta-*-setup.exe "$dist/"
echo "Wrote:"
(cd "$dist" && find . -type f | sort | sed 's|^\./|  '"$dist"'/|')
