#!/usr/bin/env bash
# Inside an X server: starts the Qt program under openbox, types names,
# generates one snippet, and writes the window with its frame to OUT.png.
# scripts/screenshot.sh runs it. Usage: shoot-qt-window.sh PROGRAM OUT.png
set -euo pipefail

app=$1
out=$2
openbox >/dev/null 2>&1 &
sleep 0.5
QT_QPA_PLATFORM=xcb "$app" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
win=$(xdotool search --sync --onlyvisible --name '^Brevanta$' | head -n 1)
xdotool windowactivate --sync "$win"
sleep 0.3
"$(dirname "${BASH_SOURCE[0]}")/type-one-snippet.sh"
sleep 0.5
# The client area grown by the frame that the window manager reports.
read -r left right top bottom < <(xprop -id "$win" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
read -r x y w h < <(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /^ *Width/{w=$NF} /^ *Height/{h=$NF} END{print x, y, w, h}')
import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage "$out"
