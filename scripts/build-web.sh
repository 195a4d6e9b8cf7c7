#!/usr/bin/env bash
# Installs what is missing and builds the page from a clean build:
# OUT/brevanta-LABEL.html (LABEL: the version, by default), one file with
# everything inside, to open from disk or put on any static host.
# Usage: scripts/build-web.sh OUT [LABEL]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=$(realpath -m "${1:?usage: build-web.sh OUT [LABEL]}")
install_missing "${WEB_BUILD_PACKAGES[@]}"
release_environment
label=${2:-$(release_version)}
clean_build page-release
mkdir -p "$out"
cp "$(preset_dir page-release)/brevanta.html" "$out/brevanta-$label.html"
echo "$out/brevanta-$label.html: $(stat -c %s "$out/brevanta-$label.html") bytes"
