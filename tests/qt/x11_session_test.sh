#!/usr/bin/env bash
# Drives the real program from outside through an X server, as a user would:
# typing (Latin and Chinese), picking with the keyboard and with the mouse,
# clicking, copying to the clipboard and closing. Run it under xvfb-run with the
# path of the brevanta executable.
#
# The program runs with no locale set at all, as from a bare cron job or
# container; the tools that drive it need a UTF-8 one. Nothing waits a fixed
# time: each step polls for what it needs, so a loaded machine only makes the
# test slower.
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
export LC_ALL=C.UTF-8

app=$1

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
openbox >"$work/openbox.log" 2>&1 &
wait_for 30 wm_running || { cat "$work/openbox.log" >&2; fail "the window manager did not start"; }

focused() { [ "$(xdotool getwindowfocus)" = "$win" ]; }
start_app() {
    env -u LANG -u LANGUAGE -u LC_ALL -u LC_CTYPE -u LC_MESSAGES QT_QPA_PLATFORM=xcb \
        "$app" 2>"$work/stderr" &
    pid=$!
    win=$(timeout 60 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n 1)
    [ -n "$win" ] || fail "no window appeared"
    xdotool windowactivate --sync "$win"
    wait_for 30 focused || fail "the window did not get the focus"
}

exited() { ! kill -0 "$pid" 2>/dev/null; }
# Waits for the program to end by itself and checks that it exited with 0.
expect_clean_exit() {
    local code=0
    wait_for 30 exited || fail "$1: the program is still running"
    wait "$pid" || code=$?
    [ "$code" = 0 ] || { tail -n 40 "$work/stderr" >&2; fail "$1: exit code $code"; }
}

clipboard() { xclip -o -selection clipboard 2>/dev/null; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }
clipboard_is_not() { [ "$(clipboard)" != "$1" ]; }
# Ctrl+A, Ctrl+C in the focused control; prints what reached the clipboard. A
# marker put there first tells the new content from the old.
copy_all() {
    local marker="not copied yet $RANDOM"
    printf '%s' "$marker" | xclip -i -selection clipboard
    wait_for 10 clipboard_is "$marker" || fail "the clipboard took no marker"
    xdotool key ctrl+a ctrl+c
    wait_for 30 clipboard_is_not "$marker" || fail "nothing was copied"
    clipboard
}

# Gives each character of the text a key of its own, as a Chinese keyboard layout
# would. Without one, xdotool remaps a spare key for every character it types,
# and a busy program may read the key after it has been remapped again.
# Run before the program starts, so that it starts with the whole layout.
add_keys() {
    local text=$1 char i=0
    local -a free
    mapfile -t free < <(xmodmap -pke | awk '$1 == "keycode" && NF == 3 && $2 > 8 {print $2}')
    while IFS= read -r -n 1 char && [ -n "$char" ]; do
        xmodmap -e "keycode ${free[i]} = $(printf 'U%04X' "'$char")"
        i=$((i + 1))
    done <<<"$text"
}

# Types into the focused text box and reads the text back; if anything was lost
# on the way, it types anew.
type_text() {
    local text=$1 attempt shown
    for attempt in 1 2 3 4 5; do
        xdotool key ctrl+a
        xdotool type --delay 40 "$text"
        shown=$(copy_all)
        [ "$shown" = "$text" ] && return 0
        echo "typing '$text' gave '$shown' (attempt $attempt)" >&2
    done
    fail "could not type '$text'"
}

click_at() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
popup_shown() { [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -ge 2 ]; }
popup_gone() { ! popup_shown; }

# The case these sessions run: names typed, then three clicks, the first from
# the keyboard, the others with the mouse.
session_case appendsOnePerClick
read -r list_x list_y < <(centre 组合框1)
read -r generate_x generate_y < <(centre 按钮1)
read -r exit_x exit_y < <(centre 按钮2)
read -r output_x output_y < <(centre 编辑框3)

# --- the window as the window manager sees it ---
add_keys "$scene"
start_app
# What the program sets on its window may follow the window's mapping.
has_icon() { xprop -id "$win" _NET_WM_ICON | grep -qF 'Icon (128 x 128)'; }
wait_for 30 has_icon || fail "no 128 px icon"
has_frame() { xprop -id "$win" _NET_FRAME_EXTENTS | grep -q '='; }
wait_for 30 has_frame || fail "the window manager reports no frame"
read -r left right top bottom < <(xprop -id "$win" _NET_FRAME_EXTENTS | tr -d ',' |
    awk '{print $3, $4, $5, $6}')
geometry=$(xwininfo -id "$win" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /^ *Width/{w=$NF} /^ *Height/{h=$NF} END{print x, y, w, h}')
read -r x y w h <<<"$geometry"
[ "$w x $h" = "$(table '.window.clientSize | "\(.[0]) x \(.[1])"')" ] || fail "client area $w x $h"
[ "$((x - left)),$((y - top))" = "$(table '.window.position | "\(.[0]),\(.[1])"')" ] ||
    fail "frame at $((x - left)),$((y - top))"
xprop -id "$win" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE && fail "the window can be maximized"
# The window asks for no maximize button and offers no maximizing: Motif hints of
# flags, functions and decorations, neither "all" (1) nor maximize (16, 64).
read -r flags functions decorations < <(xprop -id "$win" _MOTIF_WM_HINTS | tr -d ',' |
    awk '{print $3, $4, $5}')
((flags & 3)) && ! ((functions & (1 | 16))) && ! ((decorations & (1 | 64))) ||
    fail "Motif hints $flags $functions $decorations offer maximizing"
xprop -id "$win" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_CLOSE || fail "cannot be closed"
xprop -id "$win" WM_CLASS | grep -qF "\"brevanta\", \"$(table .window.caption)\"" || fail "$(xprop -id "$win" WM_CLASS)"

# --- generate the case's snippets, copy them, close from the title bar ---
type_text "$button"
xdotool key Return
type_text "$function_name"
xdotool key Return
type_text "$scene"
xdotool key Return
for _ in $(seq "$(item_index "$first")"); do xdotool key Down; done
xdotool key Tab space # 一键生成 by keyboard
click_at "$list_x" "$list_y" # the action list: open it
wait_for 30 popup_shown || fail "the list did not open"
for _ in $(seq "$(($(item_index "$first") - $(item_index "$then")))"); do xdotool key Up; done
xdotool key Return
wait_for 30 popup_gone || fail "the list did not close"
click_at "$generate_x" "$generate_y" # 一键生成 by mouse, twice
click_at "$generate_x" "$generate_y"
click_at "$output_x" "$output_y" # into the output box
copy_all >"$work/copied"
case_field "$session" code >"$work/expected"
cmp "$work/expected" "$work/copied" || {
    od -c "$work/copied" | head -n 20 >&2
    fail "the copied code differs from the expected bytes"
}

# Esc, then a copy: once the copy has arrived, the program has handled the Esc.
xdotool key Escape
copy_all >/dev/null
kill -0 "$pid" 2>/dev/null && xdotool search --onlyvisible --name "^$caption\$" >/dev/null ||
    fail "Esc closed the window"
wmctrl -c "$caption"
expect_clean_exit "closing from the title bar"

# --- the exit button ---
start_app
click_at "$exit_x" "$exit_y" # 退出
expect_clean_exit "the exit button"

echo "1 passed, 0 failed"
