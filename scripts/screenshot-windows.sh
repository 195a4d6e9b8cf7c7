#!/usr/bin/env bash
# Renders the Windows program under Wine, in Wine's own desktop under Xvfb, to
# docs/screenshot-windows.png after typing names and generating one snippet.
# The 32-bit program runs in WoW64 mode, or where the host's Wine carries no
# 32-bit window in that mode, under 32-bit Wine in the i386 root.
# Usage: scripts/screenshot-windows.sh [output.png] [x86_64|i686]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=$(realpath -m "${1:-$ROOT/docs/screenshot-windows.png}")
machine=${2:-x86_64}
install_missing "${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" imagemagick
build "windows-$machine-release" >/dev/null
exe=$(preset_dir "windows-$machine-release")/app/windows/brevanta.exe
mkdir -p "$(dirname "$out")"
wine=()
if [ "$machine" = i686 ]; then
    if wow64=$("$ROOT/scripts/wine-wow64.sh" --windows); then
        wine=(env WINEDLLPATH="$wow64")
    else
        root=$("$ROOT/scripts/i386-root.sh")
        wine=("$ROOT/scripts/i386-run.sh" "$root" --bind "$ROOT" --bind "$(dirname "$out")" --)
    fi
fi
in_x_server 1024x768x24 "${wine[@]}" "$ROOT/scripts/shoot-wine-window.sh" "$exe" "$out"
echo "Wrote $out"
