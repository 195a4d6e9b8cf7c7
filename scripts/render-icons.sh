#!/usr/bin/env bash
# Renders resources/brevanta.svg into the PNGs built into the program, the page's
# 32-pixel icon and the Windows .ico: 16 to 256 pixels, 32-bit with alpha, with
# each size that Windows asks for at 100 to 200% (small icons of 16, 20, 24, 28
# and 32 pixels, large ones of 32, 40, 48, 56 and 64), so that none is scaled.
# Run after changing the SVG; the results are kept in the repository so that a
# build needs neither tool.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${ICON_PACKAGES[@]}"
cd "$ROOT/resources"

rsvg-convert -w 128 -h 128 brevanta.svg -o brevanta.png
rsvg-convert -w 256 -h 256 brevanta.svg -o brevanta@2x.png
rsvg-convert -w 32 -h 32 brevanta.svg -o brevanta-32.png
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sizes=(16 20 24 28 32 40 48 56 64 128 256)
for size in "${sizes[@]}"; do
    rsvg-convert -w "$size" -h "$size" brevanta.svg -o "$tmp/$size.png"
done
# Bitmaps with alpha, but the largest as PNG, as Windows Vista and later read it.
pngs=()
for size in "${sizes[@]::${#sizes[@]}-1}"; do
    pngs+=("$tmp/$size.png")
done
icotool -c -o brevanta.ico "${pngs[@]}" -r "$tmp/${sizes[-1]}.png"
