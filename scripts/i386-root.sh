#!/usr/bin/env bash
# Builds, once, an i386 Debian root in which Debian's own 32-bit Wine runs the
# 32-bit Windows program on a kernel that runs no 32-bit x86 code itself:
# qemu-user 10, copied into the root, runs the root's programs (see
# scripts/i386-run.sh, which changes nothing on the host for good). The host's
# own Wine is left alone (wine32 on the host breaks its wine command).
#
# qemu-user is the host's own where its release has version 10 or later (Debian
# 13); elsewhere it comes from bookworm-backports, fetched into the cache and
# unpacked there, not installed. The root, with a fresh 32-bit Wine prefix at 96
# DPI in /root/wine-96, is cached as a tarball keyed by this script and the prefix
# script, so that a change to either builds it anew. Runs that overlap take turns
# on the cache.
#
# Usage: scripts/i386-root.sh DIR
# Exit status 77, with the reason on standard output, where this cannot run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

root=$(realpath -m "${1:?usage: i386-root.sh DIR}")
cache=${BREVANTA_CACHE:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/brevanta}
suite=bookworm
mirror=http://deb.debian.org/debian
# A mirror that serves a snapshot of the archive has Release files past their
# Valid-Until date; the archive's signatures are checked all the same.
apt_options=(-o Acquire::Check-Valid-Until=false -q)
run=$ROOT/scripts/i386-run.sh

cannot() {
    echo "Skipped: $*"
    exit 77
}

[ "$(id -u)" = 0 ] || cannot "building the i386 root needs root (debootstrap, namespaces and chroot)"
key=$(cat "${BASH_SOURCE[0]}" "$ROOT/tests/windows/wine-prefix.sh" | sha256sum | cut -c1-16)
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9

# Prints the path of a static qemu-i386 of version 10 or later.
qemu_user() {
    local version
    version=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)
    [ -n "$version" ] || version=$(apt-cache policy qemu-user 2>/dev/null | awk '/Candidate:/ {print $2}')
    if [ -n "$version" ] && [ "$version" != "(none)" ] && dpkg --compare-versions "$version" ge 1:10; then
        install_missing qemu-user >&2
        echo /usr/bin/qemu-i386
        return
    fi
    local unpacked=$cache/qemu-user apt_dir=$cache/apt
    if [ ! -x "$unpacked/usr/bin/qemu-i386" ]; then
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
        echo "deb $mirror $suite-backports main" >"$apt_dir/sources"
        # Apt's own state and sources for this one download: the host's sources
        # stay as they are.
        local backports=(-o Dir::Etc::SourceList="$apt_dir/sources" -o Dir::Etc::SourceParts=/dev/null
            -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir" -o APT::Sandbox::User=root
            "${apt_options[@]}")
        apt-get "${backports[@]}" update >/dev/null
        (cd "$apt_dir/archives" && apt-get "${backports[@]}" download qemu-user >/dev/null)
        remove_tree "$unpacked"
        dpkg-deb -x "$apt_dir"/archives/qemu-user_*.deb "$unpacked"
    fi
    echo "$unpacked/usr/bin/qemu-i386"
}

# Says why, and stops, when the programs of the root ROOT do not run here.
runs_here() {
    local out
    out=$("$run" "$1" /bin/true 2>&1) ||
        cannot "the i386 root's programs do not run here (${out##*$'\n'})"
}

tarball=$cache/i386-root-$key.tar.zst
if [ ! -f "$root/.brevanta-root-$key" ]; then
    install_missing "${I386_ROOT_PACKAGES[@]}" >&2
    if [ ! -f "$tarball" ]; then
        qemu=$(qemu_user)
        file -L "$qemu" | grep -Eq 'static(ally|-pie) linked' ||
            cannot "$qemu is not a static program, which a chroot needs"
        build=$(mktemp -d "$cache/i386-root-build.XXXXXX")
        trap 'remove_tree "$build"' EXIT
        echo "Building the i386 root (once; several minutes under emulation)" >&2
        # The packages are unpacked here; the rest runs under qemu in the root.
        debootstrap --foreign --arch=i386 --variant=minbase "$suite" "$build/root" "$mirror" \
            >"$build/log" 2>&1 || { tail -n 40 "$build/log" >&2; exit 1; }
        install -D -m 755 "$qemu" "$build/root/usr/local/lib/brevanta/qemu-i386"
        runs_here "$build/root"
        # A user namespace, like a container, makes no device nodes: debootstrap
        # skips its check that it can, as it does in an LXC container.
        "$run" "$build/root" env container=lxc /debootstrap/debootstrap --second-stage \
            >"$build/log" 2>&1 ||
            { tail -n 40 "$build/log" >&2; exit 1; }
        # Wine, its fonts, and the Chinese font that the 64-bit tests use too.
        "$run" "$build/root" env DEBIAN_FRONTEND=noninteractive sh -c "
            echo 'deb $mirror $suite main' >/etc/apt/sources.list &&
            apt-get ${apt_options[*]} update >/dev/null &&
            apt-get ${apt_options[*]} install -y --no-install-recommends \
                wine wine32 fonts-wine fontconfig fonts-noto-cjk >/dev/null &&
            apt-get clean" >"$build/log" 2>&1 || { tail -n 40 "$build/log" >&2; exit 1; }
        # One 32-bit prefix at 96 DPI: each test run starts from a copy of it.
        cp "$ROOT/tests/windows/wine-prefix.sh" "$build/root/root/"
        "$run" "$build/root" /root/wine-prefix.sh /root/wine-96 96 win32 \
            >"$build/log" 2>&1 || { tail -n 40 "$build/log" >&2; exit 1; }
        rm "$build/root/root/wine-prefix.sh"
        tar -C "$build/root" --zstd -cf "$build/root.tar.zst" .
        rm -f "$cache"/i386-root-*.tar.zst
        mv "$build/root.tar.zst" "$tarball"
    fi
    remove_tree "$root"
    mkdir -p "$root"
    tar -C "$root" --zstd -xf "$tarball"
    touch "$root/.brevanta-root-$key"
    echo "i386 root ready in $root" >&2
fi

# Nothing of an earlier run is relied on: the root's programs run here, now.
runs_here "$root"
