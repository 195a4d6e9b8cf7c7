#!/usr/bin/env bash
# Builds, once, an i386 Debian root with Debian's own 32-bit Wine, a Windows
# that is 32-bit through and through, and prints its path. The kernel runs its
# programs itself: no emulator. scripts/i386-run.sh runs commands in it. It
# serves what the host's 64-bit Wine cannot give in WoW64 mode: a 32-bit
# Windows, for the installer's 32-bit branch, and, where the host's Wine is
# older than 9 (Debian 12's Wine 8 creates no combo box in WoW64 mode), the
# 32-bit program's window suite, with the tools that the tests, the benchmarks
# and the screenshot use in it.
#
# The root is of the host's release, kept in the cache under a name keyed by
# this script; runs that overlap take turns on the cache. Nothing run in it
# changes it: what the tests write is in their own folders, bound into it.
# Exit status 77, with the reason on standard output, where this cannot be.
# Usage: scripts/i386-root.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[ "$(id -u)" = 0 ] || cannot "the i386 root needs root (debootstrap and chroot)"
reason=$("$ROOT/scripts/wine-wow64.sh" --kernel-only) || cannot "${reason#Skipped: }"
install_missing debootstrap >&2
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
cache=$(cache_dir)
key=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)
root=$cache/i386-root-$suite-$key
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9

if [ ! -f "$root/.complete" ]; then
    # Roots of other keys are of other scripts, and none is used again once no
    # run holds it (scripts/i386-run.sh); this one is half made.
    for old in "$cache"/i386-root-*; do
        if [ -f "$old/.complete" ]; then
            exec 7<"$old/.complete"
            flock -xn 7 || continue
        fi
        remove_tree "$old"
        exec 7<&-
    done
    echo "Building the i386 root (once)" >&2
    mirror=$(debian_mirror)
    use_apt_proxy
    mkdir -p "$root"
    in_private_mounts "$root" debootstrap --arch=i386 --variant=minbase \
        --include=wine,wine32,fonts-wine,fontconfig,fonts-noto-cjk,xdotool,openbox,x11-utils,unzip,jq,file,imagemagick \
        "$suite" "$root" "$mirror" >"$cache/i386-root.log" 2>&1 ||
        { tail -n 40 "$cache/i386-root.log" >&2; exit 1; }
    chroot "$root" apt-get clean
    # Written last: a root without it is taken for half made, and made again.
    touch "$root/.complete"
fi
echo "$root"
