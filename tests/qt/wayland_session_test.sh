#!/usr/bin/env bash
# Drives the real program on Wayland. Weston, the reference compositor, runs on
# its X11 back end inside the X server that xvfb-run provides, so that pointer
# and keyboard input sent to Weston's window reach the program as Wayland input;
# the program itself talks Wayland only. Weston's debug protocol tells where it
# placed the window and how big it is. Text gets into the program by typing
# (Latin) and through the Wayland clipboard (Chinese), and out through the
# clipboard. Run it under xvfb-run with a screen larger than Weston's 1024 x 768
# output. Usage: wayland_session_test.sh BREVANTA [SCREENSHOT.png]
# The screenshot shows Weston's whole output, with the program's window on it.
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
export LC_ALL=C.UTF-8

# Weston's X11 back end places its pointer only when the X pointer enters its
# window; every X motion after that moves it by as much as the X pointer moved
# since the last one. Where the X pointer is already inside when the window
# appears (Xvfb starts it at the screen's centre), Weston's pointer stays where
# it starts, at (0, 0), and from then on is off by where the X pointer was.
# So the X pointer waits outside the output, and enters afresh at each point.
outside=(1100 900)
xdotool mousemove "${outside[@]}"

app=$1
screenshot=${2:-}
export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=brevanta-test
mkdir -m 700 "$XDG_RUNTIME_DIR"

# No on-screen keyboard: Weston starts one for every text field otherwise.
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[input-method]
path=
INI
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --debug \
    --socket="$WAYLAND_DISPLAY" --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
scene() { weston-debug scene-graph 2>/dev/null; }
wait_for 30 scene >/dev/null || { cat "$work/weston.log" >&2; fail "Weston did not start"; }
timeout 30 xdotool search --sync --class '^Weston Compositor$' >/dev/null || fail "Weston's window did not appear"
# Every Wayland request and event, to see when a client has set the clipboard.
weston-debug proto >"$work/protocol" 2>/dev/null &

# The program's top-level view: its description, then "left top right bottom" of
# the whole view and of its opaque part, the client area.
window_view() {
    scene | awk -v pid="$pid" '
        /role xdg_toplevel/ && index($0, "PID " pid ",") { found = 1; print; next }
        found && /position:/ { gsub(/[(),>-]/, " "); printf "%s %s %s %s", $2, $3, $4, $5; next }
        found && /opaque:/ { gsub(/[][(),>:-]/, " "); printf " %s %s %s %s\n", $2, $3, $4, $5; exit }'
}
# Shown once Weston has placed it and it has drawn its client area, and the same
# on two looks in a row.
window_shown() {
    local first second
    first=$(window_view)
    grep -qF "top-level window '$caption' of $app_id" <<<"$first" &&
        [ "$(tail -n 1 <<<"$first" | wc -w)" = 8 ] || return 1
    second=$(window_view)
    [ "$first" = "$second" ]
}
popup_shown() { scene | grep -q "role xdg_popup, PID $pid,"; }
popup_gone() { ! popup_shown; }

start_app() {
    env -u LANG -u LANGUAGE -u LC_ALL -u LC_CTYPE -u LC_MESSAGES QT_QPA_PLATFORM=wayland \
        "$app" 2>"$work/stderr" &
    pid=$!
    wait_for 60 window_shown || { tail -n 40 "$work/stderr" >&2; fail "no window appeared"; }
    read -r left top right bottom client_left client_top client_right client_bottom \
        < <(window_view | tail -n 1)
    # The program's connection, as Weston's protocol log names it.
    client=$(grep -F "set_app_id(\"$app_id\")" "$work/protocol" | tail -n 1 |
        awk '{print $4}')
    [ -n "$client" ] || fail "the program's connection is not in the protocol log"
    pointer=
}

exited() { ! kill -0 "$pid" 2>/dev/null; }
expect_clean_exit() {
    local code=0
    wait_for 30 exited || fail "$1: the program is still running"
    wait "$pid" || code=$?
    [ "$code" = 0 ] || { tail -n 40 "$work/stderr" >&2; fail "$1: exit code $code"; }
}

# Moves the pointer to X Y of Weston's output, which fills Weston's window at the
# X screen's top left corner, by entering the window there from outside, and
# waits until Weston has told the program: a click must not reach Weston before
# the move has. Weston 14 names the client's process after its connection,
# Weston 10 does not.
pointer_events() {
    grep -c "client $client \((PID [0-9]*) \)\?ev wl_pointer@[0-9]*\.\(enter\|motion\)" "$work/protocol" || true
}
more_pointer_events() { [ "$(pointer_events)" -gt "$1" ]; }
point_at() {
    [ "$1,$2" = "$pointer" ] && return 0
    local before
    before=$(pointer_events)
    xdotool mousemove "${outside[@]}"
    xdotool mousemove "$1" "$2"
    wait_for 30 more_pointer_events "$before" || fail "Weston did not pass the pointer on to ($1, $2)"
    pointer="$1,$2"
}
# Clicks at a point of the client area.
click_at() {
    point_at "$((client_left + $1))" "$((client_top + $2))"
    xdotool click 1
}

# Clipboard tools need the keyboard focus on Weston, so each step that types
# first clicks where it types.
selections() { grep -c 'rq wl_data_device@[0-9]*\.set_selection(wl_data_source' "$work/protocol" || true; }
more_selections() { [ "$(selections)" -gt "$1" ]; }
# Clicks at X Y, selects all there and copies; prints what the clipboard got.
copy_all() {
    local before
    before=$(selections)
    click_at "$1" "$2"
    xdotool key ctrl+a ctrl+c
    wait_for 30 more_selections "$before" || fail "nothing was copied"
    timeout 10 wl-paste --no-newline
}
# Puts TEXT on the clipboard, then clicks at X Y and pastes it over what is there.
paste_at() {
    local before
    before=$(selections)
    wl-copy --foreground "$3" &
    wait_for 30 more_selections "$before" || fail "wl-copy set no clipboard"
    click_at "$1" "$2"
    xdotool key ctrl+a ctrl+v
}

# The case these sessions run: names typed or pasted, then three clicks, the
# first from the keyboard, the others with the mouse.
session_case appendsOnePerClick

# Text boxes and buttons, by their centres.
read -r -a field1 < <(centre 编辑框1)
read -r -a field2 < <(centre 编辑框2)
read -r -a field4 < <(centre 编辑框4)
read -r -a list < <(centre 组合框1)
read -r -a generate < <(centre 按钮1)
read -r -a exit_button < <(centre 按钮2)
read -r -a output < <(centre 编辑框3)

# --- the window as the compositor sees it ---
start_app
[ "$((client_right - client_left))x$((client_bottom - client_top))" = "$(table '.window.clientSize | "\(.[0])x\(.[1])"')" ] ||
    fail "client area $((client_right - client_left))x$((client_bottom - client_top))"

# --- fill in the names, generate the case's snippets, copy them, close from the title bar ---
click_at "${field1[@]}"
xdotool type --delay 40 "$button"
[ "$(copy_all "${field1[@]}")" = "$button" ] || fail "typing into 编辑框1"
click_at "${field1[@]}"
xdotool key Tab
xdotool type --delay 40 "$function_name"
[ "$(copy_all "${field2[@]}")" = "$function_name" ] || fail "Tab, then typing into 编辑框2"
paste_at "${field4[@]}" "$scene"
[ "$(copy_all "${field4[@]}")" = "$scene" ] || fail "pasting into 编辑框4"

click_at "${field2[@]}"
xdotool key Return Return # on to 编辑框4, then to the action list
for _ in $(seq "$(item_index "$first")"); do xdotool key Down; done
xdotool key Tab space # 一键生成 by keyboard
click_at "${list[@]}" # the action list: open it
wait_for 30 popup_shown || fail "the list did not open"
for _ in $(seq "$(($(item_index "$first") - $(item_index "$then")))"); do xdotool key Up; done
xdotool key Return
wait_for 30 popup_gone || fail "the list did not close"
click_at "${generate[@]}" # 一键生成 by mouse, twice
click_at "${generate[@]}"
copy_all "${output[@]}" >"$work/copied"
case_field "$session" code >"$work/expected"
cmp "$work/expected" "$work/copied" || {
    od -c "$work/copied" | head -n 20 >&2
    fail "the copied code differs from the expected bytes"
}
if [ -n "$screenshot" ]; then
    (cd "$work" && weston-screenshooter) && mv "$work"/wayland-screenshot-*.png "$screenshot"
fi

# Esc, then a copy: once the copy has arrived, the program has handled the Esc.
click_at "${output[@]}"
xdotool key Escape
copy_all "${output[@]}" >/dev/null
kill -0 "$pid" 2>/dev/null || fail "Esc closed the window"
# The close button that Qt draws at the right of its title bar.
point_at "$((right - 17))" "$((top + 15))"
xdotool click 1
expect_clean_exit "closing from the title bar"

# --- the exit button ---
start_app
click_at "${exit_button[@]}" # 退出
expect_clean_exit "the exit button"

echo "1 passed, 0 failed"
