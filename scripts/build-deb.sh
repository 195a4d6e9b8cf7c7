#!/usr/bin/env bash
# Installs what is missing and builds the Debian package of the Linux program,
# OUT/brevanta_LABEL_amd64.deb (LABEL: the version, by default), with CPack
# from a clean build, with the sources' time as the build's, so that the same
# sources give the same bytes on any file system. Built on Debian 12, it
# installs on Debian 12 and 13 alike.
# Usage: scripts/build-deb.sh OUT [LABEL]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=$(realpath -m "${1:?usage: build-deb.sh OUT [LABEL]}")
install_missing "${DEB_PACKAGES[@]}"
release_environment
label=${2:-$(release_version)}
option=$(shown_version_option "$label")
clean_build deb "$option"
dir=$(preset_dir deb)
(cd "$dir" && cpack -G DEB >/dev/null)
debs=("$dir"/brevanta_*_amd64.deb)
deb=${debs[0]}

# CPack counts each folder in Installed-Size by its size on the file system it
# built on (4 KiB on ext4, 80 bytes on tmpfs), so that the same sources gave
# other bytes elsewhere. The field is counted again as dpkg-gencontrol counts
# it, each file's size rounded up to a KiB and a KiB for every other entry,
# and the package made again around the same files.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dpkg-deb --raw-extract "$deb" "$stage/package"
size=$(cd "$stage/package" && find . -mindepth 1 -path ./DEBIAN -prune -o \( -type f -printf '%s\n' -o -printf '1024\n' \) |
    awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')
sed -i "s/^Installed-Size: .*/Installed-Size: $size/" "$stage/package/DEBIAN/control"
mkdir -p "$out"
dpkg-deb --root-owner-group -Zgzip --build "$stage/package" "$out/brevanta_${label}_amd64.deb" >/dev/null
echo "$out/brevanta_${label}_amd64.deb"
