#!/usr/bin/env bash
# Renders the page in one of the tests' engines (BREVANTA_ENGINE: chromium, the
# default, firefox or webkit) to docs/screenshot-web.png after typing names and
# generating two snippets. Usage: scripts/screenshot-web.sh [output.png]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=$(realpath -m "${1:-$ROOT/docs/screenshot-web.png}")
install_missing "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" imagemagick $(npm_package)
dir=$(preset_dir page-release)
install_web_test_modules "$dir/npm"
build page-release >/dev/null
NODE_PATH=$dir/npm/node_modules BREVANTA_PAGE=$dir/brevanta.html in_x_server 1280x1024x24 \
    node "$ROOT/tests/web/screenshot.cjs" "$out"
echo "$out"
