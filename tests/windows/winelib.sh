# Shared by the Windows shell tests, after testlib.sh; sourced, not run. Wine
# in a fresh prefix of the test's own, each window an X window of its own in a
# window manager's frame, and the program's start and end as a user sees them.

# A fresh prefix in the work folder, at 96 DPI or the one given, and a window
# manager. Usage: fresh_prefix [DPI]
fresh_prefix() {
    prefix_dpi=${1:-96}
    export WINEPREFIX=$work/wine WINEDEBUG=-all
    at_exit=(wineserver -k)
    "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh" "$WINEPREFIX" "$prefix_dpi" windows >"$work/prefix.log" 2>&1 ||
        { cat "$work/prefix.log" >&2; fail "no Wine prefix"; }
    openbox >"$work/openbox.log" 2>&1 &
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_for 30 wm_running || fail "the window manager did not start"
}

# The first visible window whose caption matches a pattern, if any.
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

# Starts the program with COMMAND, which must bring up its window as the
# process whose command line holds PROGRAM (a Windows path's end, such as
# "Brevanta\brevanta.exe", or a Unix path's). Usage: start_program PROGRAM COMMAND...
start_program() {
    program=$1
    shift
    local caption
    caption="^$(table .window.caption)\$"
    shown() { win=$(window_named "$caption") && [ -n "$win" ]; }
    "$@" >"$work/program.log" 2>&1 &
    wait_for 60 shown || { cat "$work/program.log" >&2; fail "$program opened no window"; }
    wait_for 30 program_running || fail "the window is not $program's"
}
program_running() { grep -qaF "$program" /proc/[0-9]*/cmdline 2>/dev/null; }

# Clicks 退出 in the window that start_program brought up, which must end it.
exit_program() {
    local x y
    ended() { ! program_running; }
    read -r x y < <(centre 按钮2)
    xdotool mousemove --window "$win" $((x * prefix_dpi / 96)) $((y * prefix_dpi / 96)) click 1
    wait_for 30 ended || fail "退出 did not end $program"
}

# Starts the program, then ends it with 退出. Usage: runs_and_exits PROGRAM COMMAND...
runs_and_exits() {
    start_program "$@"
    exit_program
}
