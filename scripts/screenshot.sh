#!/usr/bin/env bash
# Renders the window under Xvfb to docs/screenshot.png, after typing names and
# generating one snippet. QT_SCALE_FACTOR=2 and an output path as first argument
# give the high-DPI picture.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=${1:-$ROOT/docs/screenshot.png}
scale=${QT_SCALE_FACTOR:-1}
install_missing
[ -x "$BUILD_DIR/app/brevanta" ] || build

shoot() {
    set -euo pipefail
    local app
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$BUILD_DIR/app/brevanta" &
    app=$!
    local win=
    for _ in $(seq 50); do
        win=$(xdotool search --sync --onlyvisible --name '^Brevanta$' 2>/dev/null | head -n 1) && [ -n "$win" ] && break
        sleep 0.1
    done
    xdotool windowfocus --sync "$win"
    sleep 0.3
    xdotool type --delay 20 'btnPlay'
    xdotool key Return
    xdotool type --delay 20 'onPlay'
    xdotool key Return Return
    # The action list has focus now: pick the first action.
    xdotool key Down
    xdotool key Tab space
    sleep 0.5
    import -window root -crop "$(xdotool getwindowgeometry "$win" | awk '/Geometry/{print $2}')+$(xdotool getwindowgeometry "$win" | awk -F'[ ,]+' '/Position/{print $3"+"$4}')" "$out"
    kill "$app"
}

export BUILD_DIR out scale
mkdir -p "$(dirname "$out")"
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" bash -c "$(declare -f shoot); shoot"
echo "Wrote $out"
