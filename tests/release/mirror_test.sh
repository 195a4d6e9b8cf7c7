#!/usr/bin/env bash
# The roots and the download of Wine's 32-bit DLLs come from the Debian archive
# that this system's own apt sources name, in one-line or deb822 form, or
# through the proxy that apt's settings name. The archive's host is made
# unreachable here but through a proxy on 127.0.0.1 (logging_proxy.py), which
# logs every request; the sources name it as the mirror, and two fresh roots
# made at once each fetch a package with their own apt, the i386 root is made,
# and the DLLs are downloaded, into a cache of the test's own; then the sources
# name the archive itself and apt's settings the proxy, and a fresh root is
# made again. The log must show each one's requests. Root only; it fetches
# some 500 MB. Usage: mirror_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
needs_root "the roots need root"
project=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$project/scripts/common.sh"
host=deb.debian.org

if [ "${1:-}" != --inside ]; then
    # The proxy reaches the archive; what runs in the namespace cannot.
    python3 "$project/tests/release/logging_proxy.py" "$work/requests" >"$work/port" &
    wait_for 10 test -s "$work/port" || fail "the proxy did not start"
    unshare --mount --propagation private "$0" --inside "$work" "$(cat "$work/port")"
    exit
fi
dir=$2 port=$3
proxy=http://127.0.0.1:$port
mirror=$proxy/$host/debian
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
unset http_proxy https_proxy BREVANTA_MIRROR BREVANTA_SECURITY_MIRROR

{ echo "127.0.0.9 $host"; grep -v "[[:space:]]$host\b" /etc/hosts; } >"$work/hosts"
mount --bind "$work/hosts" /etc/hosts
! timeout 5 bash -c 'exec 3<>"/dev/tcp/$1/80"' sh "$host" 2>/dev/null ||
    fail "$host is still reachable without the proxy"
mkdir "$work/sources.list.d"
touch "$work/sources.list"
mount --bind "$work/sources.list.d" /etc/apt/sources.list.d
[ ! -e /etc/apt/sources.list ] || mount --bind "$work/sources.list" /etc/apt/sources.list

# --- the mirror, in either form of sources
printf 'deb %s %s main\ndeb %s %s-security main\n' "$mirror" "$suite" "$proxy/$host/debian-security" "$suite" \
    >"$work/sources.list.d/one-line.list"
[ "$(debian_mirror)" = "$mirror" ] || fail "one-line sources gave the mirror '$(debian_mirror)'"
[ "$(debian_mirror security)" = "$proxy/$host/debian-security" ] ||
    fail "one-line sources gave the security mirror '$(debian_mirror security)'"
rm "$work/sources.list.d/one-line.list"
printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\n\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' \
    "$mirror/" "$suite" "$suite" "$proxy/$host/debian-security" "$suite" >"$work/sources.list.d/debian.sources"
[ "$(debian_mirror)" = "$mirror" ] || fail "deb822 sources gave the mirror '$(debian_mirror)'"
[ "$(debian_mirror security)" = "$proxy/$host/debian-security" ] ||
    fail "deb822 sources gave the security mirror '$(debian_mirror security)'"

# Requests logged since MARK that match PATTERN. Usage: requested MARK PATTERN
requested() { tail -n +"$1" "$dir/requests" | grep -E "^GET http://$host/$2" >/dev/null; }
export BREVANTA_CACHE=$work/cache
fetch='apt-get update -q && apt-get install -y -q --download-only hello'
for run in 1 2; do
    "$project/scripts/fresh-root.sh" "$suite" -- sh -c "$fetch" >"$work/root-$run.log" 2>&1 &
    pids[run]=$!
done
for run in 1 2; do
    wait "${pids[run]}" || { tail -n 20 "$work/root-$run.log" >&2; fail "fresh root $run of two made at once failed"; }
done
requested 1 "debian/dists/$suite/InRelease" || fail "no fresh root asked the mirror for its release"
requested 1 "debian/pool/main/b/base-files/base-files_" || fail "debootstrap fetched base-files elsewhere"
requested 1 "debian/pool/main/h/hello/hello_" || fail "the fresh root's apt fetched hello elsewhere"

if "$project/scripts/wine-wow64.sh" --kernel-only >/dev/null; then
    if dpkg-query -W libwine >/dev/null 2>&1; then
        "$project/scripts/wine-wow64.sh" >"$work/wow64.log" 2>&1 || { cat "$work/wow64.log" >&2; fail "wine-wow64.sh failed"; }
        requested 1 "debian(-security)?/pool/main/w/wine/libwine_.*_i386.deb" || fail "Wine's DLLs came from elsewhere"
    fi
    "$project/scripts/i386-root.sh" >"$work/i386.log" 2>&1 || { cat "$work/i386.log" >&2; fail "i386-root.sh failed"; }
    requested 1 "debian/pool/main/w/wine/wine32_.*_i386.deb" || fail "the i386 root's Wine came from elsewhere"
fi

# --- the archive itself, through apt's proxy
mark=$(($(wc -l <"$dir/requests") + 1))
printf 'Types: deb\nURIs: http://%s/debian\nSuites: %s\nComponents: main\n' "$host" "$suite" \
    >"$work/sources.list.d/debian.sources"
echo "Acquire::http::Proxy \"$proxy\";" >"$work/apt.conf"
export APT_CONFIG=$work/apt.conf BREVANTA_CACHE=$work/cache-proxied
"$project/scripts/fresh-root.sh" "$suite" -- sh -c "$fetch" >"$work/proxied.log" 2>&1 ||
    { tail -n 20 "$work/proxied.log" >&2; fail "a fresh root through apt's proxy failed"; }
requested "$mark" "debian/pool/main/b/base-files/base-files_" || fail "debootstrap did not go through apt's proxy"
requested "$mark" "debian/pool/main/h/hello/hello_" || fail "the fresh root's apt did not go through the proxy"
echo "1 passed, 0 failed"
