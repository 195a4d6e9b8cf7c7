#!/usr/bin/env bash
# Adds the release's APT repository as a user would, on the system this runs
# on, which is meant to be a fresh Debian root (scripts/fresh-root.sh): the
# deb822 entry of the README, with its Signed-By keyring, served over HTTP
# from SERVED at URL. Then apt-get install brevanta, and the program passes the
# X11 session test; a newer version published to the same repository is
# offered by apt-get upgrade, installed, and runs; and a repository signed by
# another key, or whose Packages were changed, is refused, and nothing
# installed changes. REPOSITORIES holds what is published, in turn:
#   1/, 2/        the release, with the archive key as users install it, then
#                 a newer version
#   other-key/    a newer one still, signed by another key
#   changed/      the same, its Packages changed after signing
# Needs root. Usage: apt_repository_test.sh SERVED REPOSITORIES URL
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
apt=(apt-get -q -y -o Dpkg::Use-Pty=0)
"$(dirname "${BASH_SOURCE[0]}")/session-tools.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"

served=$1 repositories=$2 url=$3
# Each file as new as its publishing: the server answers an If-Modified-Since
# by the file's time, to the second.
publish() {
    rm -rf "$served/apt"
    cp -r "$repositories/$1" "$served/apt"
    touch -d '+1 second' "$served"/apt/dists/stable/*
}
installed() { dpkg-query -W -f='${Version}' brevanta; }
runs() {
    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
        "$(dirname "${BASH_SOURCE[0]}")/x11_session_test.sh" /usr/bin/brevanta >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; fail "$1: the X11 session test"; }
}

publish 1
cp "$repositories/1/brevanta-archive-keyring.gpg" /usr/share/keyrings/
cat >/etc/apt/sources.list.d/brevanta.sources <<END
Types: deb
URIs: $url
Suites: stable
Components: main
Signed-By: /usr/share/keyrings/brevanta-archive-keyring.gpg
END
"${apt[@]}" update >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "apt-get update with the repository"; }
"${apt[@]}" install brevanta >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "apt-get install brevanta"; }
release=$(installed)
[ "$release" = "$(dpkg-deb -f "$repositories"/1/pool/main/b/brevanta/*.deb Version)" ] ||
    fail "installed $release, not the release's version"
runs "$release"

publish 2
next=$(dpkg-deb -f "$repositories"/2/pool/main/b/brevanta/*.deb Version)
"${apt[@]}" update >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "apt-get update after $next was published"; }
"${apt[@]}" -s upgrade >"$work/log" 2>&1
grep -qF "Inst brevanta [$release] ($next " "$work/log" ||
    { cat "$work/log" >&2; apt-cache policy brevanta >&2; fail "apt-get upgrade does not offer $next"; }
"${apt[@]}" upgrade >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "apt-get upgrade"; }
[ "$(installed)" = "$next" ] || fail "apt-get upgrade installed $(installed), not $next"
runs "$next"

# Each refused repository, and what apt-get update says of it, in Debian 12's
# and 13's words alike. A repository apt trusted before is kept as it was,
# with a warning (exit status 0).
refusals=(
    "other-key|The repository is not updated and the previous index files will be used"
    "changed|Hashes of expected file"
)
for case in "${refusals[@]}"; do
    refused=${case%|*}
    publish "$refused"
    dpkg -L brevanta | sort >"$work/files-before"
    "${apt[@]}" update >"$work/log" 2>&1 || true
    grep -qF "${case#*|}" "$work/log" || { cat "$work/log" >&2; fail "$refused: apt-get update took the repository"; }
    "${apt[@]}" upgrade >"$work/log" 2>&1 || true
    [ "$(installed)" = "$next" ] || fail "$refused: brevanta is now $(installed)"
    apt-cache policy brevanta >"$work/policy"
    grep -qF "Candidate: $next" "$work/policy" || { cat "$work/policy" >&2; fail "$refused: apt offers another version"; }
    dpkg -L brevanta | sort | diff "$work/files-before" - || fail "$refused: the installed files changed"
    echo "$refused: refused by apt-get update, nothing changed"
done
echo "1 passed, 0 failed"
