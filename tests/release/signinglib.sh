# Shared by the signing tests, after testlib.sh; sourced, not run. Makes
# throwaway keys in the work folder and puts the environment that
# scripts/sign-release.sh and scripts/verify-release.sh read into this shell's,
# with a timestamp authority of its own on 127.0.0.1. The OpenPGP agents of
# every key made in the work folder end with the test.
stop_agents() {
    local home
    for home in "$work"/*/gnupg; do GNUPGHOME=$home gpgconf --kill all; done
}
signing_keys() {
    local here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    "$here/throwaway-keys.sh" "$work/keys" >"$work/keys.env"
    at_exit=(stop_agents)
    set -a
    source "$work/keys.env"
    set +a
    python3 "$here/timestamp_authority.py" "$work/port" "$work/keys/ts.cnf" &
    listening() { [ -s "$work/port" ]; }
    wait_for 30 listening || fail "the timestamp authority did not start"
    export BREVANTA_TIMESTAMP_URL=http://127.0.0.1:$(cat "$work/port")/
}
