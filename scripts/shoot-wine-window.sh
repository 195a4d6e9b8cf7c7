#!/usr/bin/env bash
# Inside an X server, under the Wine of this system: starts the Windows program
# in a fresh prefix at 96 DPI, in Wine's own desktop, types names, generates one
# snippet, and writes the window to OUT.png, cut from the desktop around it.
# scripts/screenshot-windows.sh runs it. Usage: shoot-wine-window.sh PROGRAM.exe OUT.png
set -euo pipefail

exe=$1
out=$2
work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
"$(dirname "${BASH_SOURCE[0]}")/../tests/windows/wine-prefix.sh" "$WINEPREFIX" 96 >/dev/null 2>&1
wine "$exe" &
# Wine's desktop is one X window; the program's window sits in it, at (50, 50).
timeout 120 xdotool search --sync --onlyvisible --name 'Wine desktop' >/dev/null
sleep 2
"$(dirname "${BASH_SOURCE[0]}")/type-one-snippet.sh"
sleep 1
import -window root "$work/screen.png"
desktop=$(convert "$work/screen.png" -format '%[pixel:p{10,10}]' info:)
convert "$work/screen.png" -crop 640x400+50+50 +repage -bordercolor "$desktop" -border 1 -trim +repage "$out"
