#!/usr/bin/env bash
# Installs what is missing and builds the Debian package of the Linux program,
# OUT/brevanta_LABEL_amd64.deb (LABEL: the version, by default), from a clean
# build, with the sources' time as the build's, so that the same sources give
# the same bytes. Built on Debian 12, it installs on Debian 12 and 13 alike.
# Usage: scripts/build-deb.sh OUT [LABEL]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=$(realpath -m "${1:?usage: build-deb.sh OUT [LABEL]}")
install_missing "${DEB_PACKAGES[@]}"
release_environment
label=${2:-$(release_version)}
clean_build deb
dir=$(preset_dir deb)
(cd "$dir" && cpack -G DEB >/dev/null)
mkdir -p "$out"
cp "$dir/brevanta_$(release_version)_amd64.deb" "$out/brevanta_${label}_amd64.deb"
echo "$out/brevanta_${label}_amd64.deb"
