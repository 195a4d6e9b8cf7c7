#!/usr/bin/env bash
# Makes a fresh Wine prefix for the Windows tests, at a given DPI and with
# the system's user-interface fonts falling back to the installed Chinese font,
# as a Chinese Windows does. That is this test setup's business: the program
# needs no such setting on Windows.
# Each window is drawn in a desktop of Wine's own, one X window, as Windows draws
# it; with "windows" as the third argument, each is an X window of its own
# instead, for a window manager to frame and a test to find by its caption.
# Usage: wine-prefix.sh PREFIX DPI [windows]
set -euo pipefail

prefix=$1
dpi=$2
rm -rf --one-file-system "$prefix"
mkdir -p "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all
# No Mono or Gecko to install: nothing here needs .NET or a browser engine. No
# menu builder: it would put menus, icons and file types into the user's home
# for what the tests install. Here for the prefix's making, and in its registry
# for every program run in it afterwards.
overrides=(mscoree mshtml winemenubuilder.exe)
export WINEDLLOVERRIDES="$(IFS=,; echo "${overrides[*]}")="

# Wine finds a prefix's server by the folder's device and inode, which a tmpfs
# gives again soon after a folder goes: a server of a prefix removed just now
# would be taken for this one's.
wineserver -k 2>/dev/null || true
wineboot --init
# Wine's own Tahoma and Marlett (the title bar's buttons), which this Wine does
# not find where Debian puts them.
cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
for dll in "${overrides[@]}"; do
    wine reg add 'HKCU\Software\Wine\DllOverrides' /v "$dll" /d '' /f >/dev/null
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
# A program that faults ends at once, with Wine's report of the fault on its
# standard error, instead of waiting in the debugger's dialog until the test
# times out.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
# Windows' classic caption, 18 px at 96 DPI (in twips), which Wine 10 made
# 25 px: the window tests know the outer size for this frame.
wine reg add 'HKCU\Control Panel\Desktop\WindowMetrics' /v CaptionHeight /d -270 /f >/dev/null
# A desktop of Wine's own inside the X display, as large as the DPI makes a
# 1024 x 768 screen: Wine draws the windows' frames and title bars as Windows
# does, with no window manager needed.
if [ "${3:-}" != windows ]; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default \
        /d "$((1024 * dpi / 96))x$((768 * dpi / 96))" /f >/dev/null
fi

cjk=$(fc-match -f '%{file}' 'Noto Sans CJK SC:lang=zh-cn')
[ -f "$cjk" ] || { echo "no Chinese font: install fonts-noto-cjk" >&2; exit 1; }
link="$(basename "$cjk"),Noto Sans CJK SC"
for face in 'Tahoma' 'Microsoft Sans Serif' 'MS Shell Dlg' 'MS Shell Dlg 2' 'Segoe UI'; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v "$face" /t REG_MULTI_SZ /d "$link" /f >/dev/null
done
# The installer's pages ask for SimSun (宋体), which a Chinese Windows has.
for face in 宋体 SimSun; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v "$face" /d "Noto Sans CJK SC" /f >/dev/null
done
wineserver -w
