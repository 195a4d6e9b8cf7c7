#!/usr/bin/env bash
# Renders the Windows program under Wine, in Wine's own desktop under Xvfb, to
# docs/screenshot-windows.png after typing names and generating one snippet.
# Usage: scripts/screenshot-windows.sh [output.png] [x86_64|i686]
# The 32-bit program runs under 32-bit Wine in the i386 root (scripts/i386-root.sh).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=$(realpath -m "${1:-$ROOT/docs/screenshot-windows.png}")
machine=${2:-x86_64}
install_missing "${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" xdotool imagemagick
dir=$ROOT/build-windows-$machine-release
BREVANTA_BUILD_TYPE=Release build_in "windows-$machine" "$dir" -DBUILD_TESTING=OFF >/dev/null
wine=(wine)
if [ "$machine" = i686 ]; then
    install_missing "${I386_ROOT_PACKAGES[@]}"
    root=$dir/i386-root
    "$ROOT/scripts/i386-root.sh" "$root" >/dev/null
    i386_wine_in "$root" wine-screenshot "$dir"
    wine=("${i386_wine[@]}")
fi

shoot() {
    set -euo pipefail
    [ "$machine" = i686 ] || fresh_wine_prefix
    "${wine[@]}" "$dir/app/windows/brevanta.exe" &
    # Wine's desktop is one X window; the program's window sits in it, at (50, 50).
    timeout 120 xdotool search --sync --onlyvisible --name 'Wine desktop' >/dev/null
    # Under emulation the window takes a while to take keys.
    sleep $([ "$machine" = i686 ] && echo 8 || echo 2)
    xdotool type --delay 40 'btnPlay'
    xdotool key Return
    xdotool type --delay 40 'onPlay'
    xdotool key Return Return Down # on to the action list, pick 开始
    xdotool key Tab space          # 一键生成
    sleep $([ "$machine" = i686 ] && echo 4 || echo 1)
    import -window root "$work/screen.png"
    # The window, cut from Wine's desktop by the desktop's colour around it.
    local desktop
    desktop=$(convert "$work/screen.png" -format '%[pixel:p{10,10}]' info:)
    convert "$work/screen.png" -crop 640x400+50+50 +repage -bordercolor "$desktop" -border 1 \
        -trim +repage "$out"
}

mkdir -p "$(dirname "$out")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wine_list=$(declare -p wine)
export ROOT dir out machine work wine_list
in_x_server 1024x768x24 bash -c "$(declare -f fresh_wine_prefix shoot); eval \"\$wine_list\"; shoot"
echo "Wrote $out"
