#!/usr/bin/env bash
# Installs, in a fresh Debian root, what the X11 session test needs to run the
# installed program (and any further packages given), before the tests there
# look at the system. Needs root. Usage: session-tools.sh [PACKAGE]...
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -q -y -o Dpkg::Use-Pty=0)
log=$(mktemp)
"${apt[@]}" update >"$log" 2>&1 &&
    "${apt[@]}" install --no-install-recommends xvfb xauth xdotool xclip x11-utils x11-xserver-utils \
        openbox wmctrl jq "$@" >"$log" 2>&1 ||
    { cat "$log" >&2; echo "FAIL: the tools did not install" >&2; exit 1; }
rm "$log"
