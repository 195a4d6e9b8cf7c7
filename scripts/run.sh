#!/usr/bin/env bash
# Installs what is missing, builds the program (preset app, in build-app), and
# opens the window. Arguments are passed to CMake's configure step.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
build app "$@"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: on a headless machine run 'xvfb-run -a scripts/run.sh' instead." >&2
    exit 1
fi
exec "$(preset_dir app)/app/qt/brevanta"
