#!/usr/bin/env bash
# Builds, once, an i386 Debian root in which Debian's own 32-bit Wine runs the
# 32-bit Windows program on a kernel that runs no 32-bit x86 code itself:
# qemu-user from bookworm-backports runs the root's programs through
# binfmt_misc. The host's own Wine is left alone (wine32 on the host breaks its
# wine command).
#
# The root, with a fresh 32-bit Wine prefix at 96 DPI in /root/wine-96, is cached
# as a tarball keyed by this script and the prefix script, so that a change to
# either builds it anew. The qemu package is fetched into the same cache and
# unpacked there, not installed.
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

cannot() {
    echo "Skipped: $*"
    exit 77
}

[ "$(id -u)" = 0 ] || cannot "building the i386 root needs root (binfmt_misc, debootstrap and chroot)"
key=$(cat "${BASH_SOURCE[0]}" "$ROOT/tests/windows/wine-prefix.sh" | sha256sum | cut -c1-16)
[ -f "$root/.brevanta-root-$key" ] && exit 0

# --- qemu-user from bookworm-backports, unpacked into the cache ---
install_missing "${I386_ROOT_PACKAGES[@]}"
qemu=$cache/qemu-user/usr/bin/qemu-i386
if [ ! -x "$qemu" ]; then
    apt_dir=$cache/apt
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
    cat >"$apt_dir/sources" <<EOF
deb $mirror $suite-backports main
EOF
    # Apt's own state and sources for this one download: the host's sources stay
    # as they are.
    backports=(-o Dir::Etc::SourceList="$apt_dir/sources" -o Dir::Etc::SourceParts=/dev/null
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir" -o APT::Sandbox::User=root
        "${apt_options[@]}")
    apt-get "${backports[@]}" update >/dev/null
    (cd "$apt_dir/archives" && apt-get "${backports[@]}" download qemu-user >/dev/null)
    rm -rf "$cache/qemu-user"
    dpkg-deb -x "$apt_dir"/archives/qemu-user_*.deb "$cache/qemu-user"
fi
file -L "$qemu" | grep -Eq 'static(ally|-pie) linked' ||
    cannot "$qemu is not a static program, which a chroot needs"

# --- binfmt_misc: i386 programs through that qemu, opened now (F), so that it
# also runs inside the root ---
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/register" ]; then
    mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null ||
        cannot "binfmt_misc is not mounted at $binfmt and cannot be mounted here"
fi
if [ -e "$binfmt/qemu-i386" ]; then
    registered=$(awk '/^interpreter/ {print $2}' "$binfmt/qemu-i386")
    [ "$registered" = "$qemu" ] || [ "$(realpath "$registered")" = "$(realpath "$qemu")" ] ||
        cannot "binfmt_misc already runs i386 programs with $registered" \
            "(echo -1 > $binfmt/qemu-i386 removes it)"
else
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    printf '%s' ":qemu-i386:M::$magic:$mask:$qemu:F" >"$binfmt/register" 2>/dev/null ||
        cannot "binfmt_misc takes no new formats here"
fi

# --- the root, from the cache or built anew ---
tarball=$cache/i386-root-$key.tar.zst
if [ ! -f "$tarball" ]; then
    build=$(mktemp -d "$cache/i386-root-build.XXXXXX")
    trap 'rm -rf "$build"' EXIT
    echo "Building the i386 root (once; several minutes under emulation)" >&2
    debootstrap --arch=i386 --variant=minbase "$suite" "$build/root" "$mirror" >"$build/log" 2>&1 ||
        { tail -n 40 "$build/log" >&2; exit 1; }
    # Wine, its fonts, and the Chinese font that the 64-bit tests use too.
    "$ROOT/scripts/i386-run.sh" "$build/root" env DEBIAN_FRONTEND=noninteractive sh -c "
        apt-get ${apt_options[*]} update >/dev/null &&
        apt-get ${apt_options[*]} install -y --no-install-recommends \
            wine wine32 fonts-wine fontconfig fonts-noto-cjk >/dev/null &&
        apt-get clean" >"$build/log" 2>&1 || { tail -n 40 "$build/log" >&2; exit 1; }
    # One 32-bit prefix at 96 DPI: each test run starts from a copy of it.
    cp "$ROOT/tests/windows/wine-prefix.sh" "$build/root/root/"
    "$ROOT/scripts/i386-run.sh" "$build/root" /root/wine-prefix.sh /root/wine-96 96 win32 \
        >"$build/log" 2>&1 || { tail -n 40 "$build/log" >&2; exit 1; }
    rm "$build/root/root/wine-prefix.sh"
    tar -C "$build/root" --zstd -cf "$build/root.tar.zst" .
    rm -f "$cache"/i386-root-*.tar.zst
    mv "$build/root.tar.zst" "$tarball"
fi

rm -rf "$root"
mkdir -p "$root"
tar -C "$root" --zstd -xf "$tarball"
touch "$root/.brevanta-root-$key"
echo "i386 root ready in $root" >&2
