#!/usr/bin/env bash
# Renders the Windows program under Wine, in Wine's own desktop under Xvfb, to
# docs/screenshot-windows.png after typing names and generating one snippet.
# Usage: scripts/screenshot-windows.sh [output.png]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=$(realpath -m "${1:-$ROOT/docs/screenshot-windows.png}")
install_missing "${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" xdotool imagemagick
dir=$ROOT/build-windows-x86_64-release
BREVANTA_BUILD_TYPE=Release build_in "$dir" -DCMAKE_TOOLCHAIN_FILE="$(windows_toolchain x86_64)" \
    -DBUILD_TESTING=OFF >/dev/null

shoot() {
    set -euo pipefail
    fresh_wine_prefix
    wine "$dir/app/windows/brevanta.exe" &
    # Wine's desktop is one X window; the program's window sits in it, at (50, 50).
    timeout 60 xdotool search --sync --onlyvisible --name 'Wine desktop' >/dev/null
    sleep 2
    xdotool type --delay 40 'btnPlay'
    xdotool key Return
    xdotool type --delay 40 'onPlay'
    xdotool key Return Return Down # on to the action list, pick 开始
    xdotool key Tab space          # 一键生成
    sleep 1
    import -window root "$prefix/screen.png"
    # The window, cut from Wine's desktop by the desktop's colour around it.
    local desktop
    desktop=$(convert "$prefix/screen.png" -format '%[pixel:p{10,10}]' info:)
    convert "$prefix/screen.png" -crop 640x400+50+50 +repage -bordercolor "$desktop" -border 1 \
        -trim +repage "$out"
}

mkdir -p "$(dirname "$out")"
export ROOT dir out
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$(declare -f fresh_wine_prefix shoot); shoot"
echo "Wrote $out"
