#!/usr/bin/env bash
# Drives the real program from outside through an X server, as a user would:
# typing (Latin and Chinese), picking with the keyboard, clicking with the mouse,
# copying to the clipboard and closing. Run it under xvfb-run with the path of the
# brevanta executable.
set -euo pipefail

app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"; kill $(jobs -p) 2>/dev/null || true' EXIT

openbox >/dev/null 2>&1 &
sleep 0.5

fail() { echo "FAIL: $*" >&2; exit 1; }

start_app() {
    QT_QPA_PLATFORM=xcb "$app" 2>"$work/stderr" &
    pid=$!
    win=$(xdotool search --sync --onlyvisible --name '^Brevanta$' | head -n 1)
    xdotool windowactivate --sync "$win"
    sleep 0.3
}

# Waits for the program to end by itself and checks that it exited with 0.
expect_clean_exit() {
    local code=0
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$1: the program is still running"
    wait "$pid" || code=$?
    [ "$code" = 0 ] || fail "$1: exit code $code"
}

click_at() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.2; }

# --- generate two snippets, copy them, close from the title bar ---
start_app
xdotool type --delay 30 'btn Go'
xdotool key Return
xdotool type --delay 30 'onGo'
xdotool key Return
xdotool type --delay 60 '第二幕'
xdotool key Return
xdotool key Down Down Down Down Down   # 跳转
xdotool key Tab space                 # 一键生成 by keyboard
sleep 0.3
click_at 120 150                      # the action list: open it
xdotool key Up Up Up Up Return        # 开始
sleep 0.2
click_at 39 193                       # 一键生成 by mouse
click_at 300 100                      # into the output box
xdotool key ctrl+a ctrl+c
sleep 0.3
xclip -o -selection clipboard >"$work/copied"
printf '%s' $'btn Go.addEventListener(MouseEvent.CLICK,onGo );\r\nfunction onGo(event:MouseEvent):void{\r\ngotoAndPlay(1,"第二幕")\r\n}\r\nbtn Go.addEventListener(MouseEvent.CLICK,onGo );\r\nfunction onGo(event:MouseEvent):void{\r\nplay();\r\n}\r\n' >"$work/expected"
cmp "$work/expected" "$work/copied" || {
    od -c "$work/copied" | head -n 20 >&2
    fail "the copied code differs from the expected bytes"
}
xdotool key Escape
sleep 0.2
kill -0 "$pid" || fail "Esc closed the window"
wmctrl -c Brevanta
expect_clean_exit "closing from the title bar"

# --- the exit button ---
start_app
click_at 127 193                      # 退出
expect_clean_exit "the exit button"

echo "1 passed, 0 failed"
