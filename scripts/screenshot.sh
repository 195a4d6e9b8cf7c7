#!/usr/bin/env bash
# Renders the window, with a window manager's frame, under Xvfb to
# docs/screenshot.png after typing names and generating one snippet.
# Usage: scripts/screenshot.sh [output.png]; QT_SCALE_FACTOR=2 gives the high-DPI one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=$(realpath -m "${1:-$ROOT/docs/screenshot.png}")
install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${SCREENSHOT_PACKAGES[@]}"
build app >/dev/null
mkdir -p "$(dirname "$out")"
in_x_server "1400x1000x24 -dpi 96" "$ROOT/scripts/shoot-qt-window.sh" "$(preset_dir app)/app/qt/brevanta" "$out"
echo "Wrote $out"
