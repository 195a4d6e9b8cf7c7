#!/usr/bin/env bash
# Renders the window, with a window manager's frame, under Xvfb to
# docs/screenshot.png after typing names and generating one snippet.
# Usage: scripts/screenshot.sh [output.png]; QT_SCALE_FACTOR=2 gives the high-DPI one.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=$(realpath -m "${1:-$ROOT/docs/screenshot.png}")
install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${SCREENSHOT_PACKAGES[@]}"
build -DBUILD_TESTING=OFF >/dev/null

shoot() {
    set -euo pipefail
    openbox >/dev/null 2>&1 &
    sleep 0.5
    QT_QPA_PLATFORM=xcb "$app" 2>/dev/null &
    local pid=$! win
    win=$(xdotool search --sync --onlyvisible --name '^Brevanta$' | head -n 1)
    xdotool windowactivate --sync "$win"
    sleep 0.3
    xdotool type --delay 40 'btnPlay'
    xdotool key Return
    xdotool type --delay 40 'onPlay'
    xdotool key Return Return Down   # on to the action list, pick 开始
    xdotool key Tab space            # 一键生成
    sleep 0.5
    # The client area grown by the frame that the window manager reports.
    local left right top bottom x y w h
    read -r left right top bottom < <(xprop -id "$win" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
    read -r x y w h < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /^ *Width/{w=$NF} /^ *Height/{h=$NF} END{print x, y, w, h}')
    import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage "$out"
    kill "$pid"
}

mkdir -p "$(dirname "$out")"
export app="$BUILD_DIR/app/qt/brevanta" out
in_x_server "1400x1000x24 -dpi 96" bash -c "$(declare -f shoot); shoot"
echo "Wrote $out"
