#!/usr/bin/env bash
# Installs the release's Debian package as a user would, with apt-get install
# ./PACKAGE, on the system this runs on, which is meant to be a fresh Debian
# root (scripts/fresh-root.sh): once without its Recommends and once with them.
# Each time the program must start from /usr/bin/brevanta and pass the X11
# session test, its desktop entry and AppStream data must validate, and
# apt-get purge must leave the file system as it was before the install. What
# the dependencies bring stays after the purge, as apt leaves it: a first
# install and purge puts it there before the file system is looked at.
# Needs root. Usage: deb_install_test.sh PACKAGE
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
apt=(apt-get -q -y -o Dpkg::Use-Pty=0)
# The tools that check it, jq for the table first; they are there before the
# "before".
"$(dirname "${BASH_SOURCE[0]}")/session-tools.sh" desktop-file-utils appstream
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"

deb=$(realpath "$1")
id=$(table .window.appId)

# Every path on the system, but those that are only apt's, dpkg's and the
# logs' own records, the caches, and the temporary folders.
snapshot() {
    find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /run \
        -o -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache -o -path /var/log \
        -o -path /root \) -prune -o -print | sort
}

# What the user meets once it is installed.
check() {
    [ -x /usr/bin/brevanta ] || fail "$1: no /usr/bin/brevanta"
    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
        "$(dirname "${BASH_SOURCE[0]}")/x11_session_test.sh" /usr/bin/brevanta >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; fail "$1: the X11 session test"; }
    desktop-file-validate "/usr/share/applications/$id.desktop" || fail "$1: the desktop entry"
    appstreamcli validate --no-net --pedantic "/usr/share/metainfo/$id.metainfo.xml" >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; fail "$1: the AppStream data"; }
    grep -q 'Permission is hereby granted' /usr/share/doc/brevanta/copyright ||
        fail "$1: the copyright file holds no licence"
}

for recommends in without with; do
    options=(--no-install-recommends)
    [ "$recommends" = without ] || options=(--install-recommends)
    for round in dependencies package; do
        [ "$round" = dependencies ] || snapshot >"$work/before"
        "${apt[@]}" install "${options[@]}" "$deb" >"$work/log" 2>&1 ||
            { cat "$work/log" >&2; fail "$recommends Recommends: apt-get install did not install it"; }
        [ "$round" = dependencies ] || check "$recommends Recommends"
        "${apt[@]}" purge brevanta >"$work/log" 2>&1 ||
            { cat "$work/log" >&2; fail "$recommends Recommends: apt-get purge"; }
    done
    snapshot >"$work/after"
    diff "$work/before" "$work/after" || fail "$recommends Recommends: the purge left these behind"
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $NF); print $NF }' | while read -r file; do
        [ ! -e "$file" ] || fail "$recommends Recommends: the purge left $file behind"
    done
    echo "$recommends Recommends: installed, ran, validated, purged"
done
echo "1 passed, 0 failed"
