#!/usr/bin/env bash
# Renders resources/brevanta.svg into the PNGs built into the program, the page's
# 32-pixel icon and the Windows .ico (16 to 256 pixels, 32-bit with alpha). Run after changing the SVG;
# the results are kept in the repository so that a build needs neither tool.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${ICON_PACKAGES[@]}"
cd "$ROOT/resources"

rsvg-convert -w 128 -h 128 brevanta.svg -o brevanta.png
rsvg-convert -w 256 -h 256 brevanta.svg -o brevanta@2x.png
rsvg-convert -w 32 -h 32 brevanta.svg -o brevanta-32.png
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
    rsvg-convert -w "$size" -h "$size" brevanta.svg -o "$tmp/$size.png"
done
pngs=()
for size in "${sizes[@]}"; do
    pngs+=("$tmp/$size.png")
done
convert "${pngs[@]}" brevanta.ico
