#!/usr/bin/env bash
# Installs what is missing and builds the page: DIR/brevanta.html (default
# dist/web/), one file with everything inside, to open from disk or put on any
# static host. Usage: scripts/build-web.sh [DIR]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=${1:-$ROOT/dist/web}
install_missing "${WEB_BUILD_PACKAGES[@]}"
dir=$BUILD_DIR-web-release
build_web_in "$dir" -DBUILD_TESTING=OFF >/dev/null
mkdir -p "$out"
cp "$dir/brevanta.html" "$out/brevanta.html"
echo "$out/brevanta.html: $(stat -c %s "$out/brevanta.html") bytes"
