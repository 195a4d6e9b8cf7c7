#!/usr/bin/env bash
# Inside an X server, into the window that has the keyboard: types the names of
# a button and its function, picks 开始 and generates one snippet, all from the
# keyboard, as the screenshots show the window. Usage: type-one-snippet.sh
set -euo pipefail

xdotool type --delay 40 'btnPlay'
xdotool key Return
xdotool type --delay 40 'onPlay'
xdotool key Return Return Down # on to the action list, pick 开始
xdotool key Tab space          # 一键生成
