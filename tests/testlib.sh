# Shared by the shell tests; sourced, not run. Strict mode, a work folder that
# goes on exit with any job left running, and the two helpers every test uses.
# A test that needs more done on exit puts the command in at_exit.
set -euo pipefail

work=$(mktemp -d)
at_exit=()
trap '"${at_exit[@]}" 2>/dev/null; kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Ends a test that needs root as skipped, saying why, where it has none.
# Usage: needs_root REASON
needs_root() {
    [ "$(id -u)" = 0 ] || { echo "Skipped: $1"; exit 77; }
}

# Runs a command until it succeeds, for at most SECONDS: a loaded machine makes
# a test slower, never wrong. Usage: wait_for SECONDS COMMAND...
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# The table of expectations, read with jq: each session takes its texts, its
# codes and the places it clicks from there.
TABLE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/expectations.json
# Prints a jq query's raw output, exactly: no line end added.
table() { jq -j "$@" "$TABLE"; }
# The window's caption, and the application's id.
caption=$(table .window.caption)
app_id=$(table .window.appId)
# The centre of a control, "x y" in the client area, as a line.
centre() {
    jq -r --arg name "$1" '.controls[] | select(.name == $name) | .rect |
        "\(.[0] + (.[2] / 2 | floor)) \(.[1] + (.[3] / 2 | floor))"' "$TABLE"
}
# A field of a case: case_field CASE FIELD.
case_field() { table --arg name "$1" --arg field "$2" '(.actions + .cases)[] | select(.name == $name) | .[$field]'; }
# Where an item is in the list.
item_index() { table --arg item "$1" '.listItems | index($item)'; }

# The case that the sessions run: its names, and its items, of which the first
# is picked from the keyboard and the other two, the same, with the mouse.
session_case() {
    session=$1
    button=$(case_field "$session" button)
    function_name=$(case_field "$session" function)
    scene=$(case_field "$session" scene)
    first=$(table --arg name "$session" '.cases[] | select(.name == $name) | .items[0]')
    then=$(table --arg name "$session" '.cases[] | select(.name == $name) | .items[1]')
    [ "$(table --arg name "$session" '.cases[] | select(.name == $name) | .items[1:] | unique | length')" = 1 ] ||
        fail "the case's last two items differ"
}
