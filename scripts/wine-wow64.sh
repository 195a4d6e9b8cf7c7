#!/usr/bin/env bash
# Makes the host's own 64-bit Wine ready to run 32-bit Windows programs in
# WoW64 mode, with no 32-bit Linux library and no root, and prints the folder
# at which to point WINEDLLPATH.
#
# What Debian's 64-bit Wine lacks for it is its 32-bit Windows DLLs, which come
# in libwine:i386; installing that would make the host multiarch (and wine32
# there breaks wine). This downloads the package of the host's very version
# instead, from the system's own Debian archives, with apt state of its own, and
# unpacks its i386-windows folder into the cache, once per version; runs that
# overlap take turns. Beside it goes the
# host's own x86_64-unix folder: Wine looks for the Unix side of a DLL (the X11
# driver's, say) in the folder it found the DLL in, and in WoW64 mode that is
# the 64-bit one. The 32-bit code runs on the processor itself, as on Windows,
# so the kernel must run 32-bit x86 code: this checks that it does.
# Exit status 77, with the reason on standard output, where this cannot be.
# Usage: scripts/wine-wow64.sh [--kernel-only | --windows]: --kernel-only checks
# the kernel alone; --windows also asks that this Wine carry a 32-bit program's
# window in WoW64 mode, which Wine 8 (Debian 12's) does not.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# A 32-bit x86 program that exits with 42, if the kernel runs it.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '.globl _start\n_start:\nmovl $1, %%eax\nmovl $42, %%ebx\nint $0x80\n' >"$probe/exit.s"
as --32 -o "$probe/exit.o" "$probe/exit.s" && ld -m elf_i386 -o "$probe/exit" "$probe/exit.o" ||
    cannot "binutils cannot make the 32-bit probe program"
code=0
"$probe/exit" 2>/dev/null || code=$?
[ "$code" = 42 ] || cannot "this kernel ($(uname -r)) runs no 32-bit x86 code"
[ "${1:-}" != --kernel-only ] || exit 0

version=$(dpkg-query -W -f='${Version}' libwine 2>/dev/null) || cannot "no Wine here (libwine is not installed)"
[ "$(dpkg --print-architecture)" = amd64 ] || cannot "this is no amd64 machine"
cache=$(cache_dir)
dlls=$cache/wow64-$version
# grep reads the whole list: under pipefail, a reader that stops at the first
# match can kill dpkg-query with SIGPIPE and fail the pipeline.
unix=$(dpkg-query -L libwine | grep '/x86_64-unix$') || cannot "this Wine has no x86_64-unix folder"
unix=${unix%%$'\n'*}
mkdir -p "$cache"
exec 9>"$cache/lock"
flock 9

# The folder is made under another name in the cache and renamed when whole: a
# run stopped half way leaves no folder that a later one takes for whole, and
# what it leaves goes at the next run.
find "$cache" -maxdepth 1 -name '.wow64-*' -exec rm -rf {} +
if [ ! -d "$dlls" ]; then
    work=$(mktemp -d "$cache/.wow64-$version.XXXXXX")
    trap 'rm -rf "$probe" "$work"' EXIT
    # The host's Debian release, from its own archives.
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || cannot "the release of this system is unknown (/etc/os-release)"
    mirror=$(debian_mirror) security=$(debian_mirror security)
    mkdir -p "$work/lists/partial" "$work/archives/partial"
    {
        echo "deb $mirror $codename main"
        echo "deb $mirror $codename-updates main"
        [ -z "$security" ] || echo "deb $security $codename-security main"
    } >"$work/sources"
    apt=(-q -o Dir::Etc::SourceList="$work/sources" -o Dir::Etc::SourceParts=/dev/null
        -o Dir::State::Lists="$work/lists" -o Dir::State::status=/dev/null -o Dir::Cache="$work"
        -o APT::Architecture=i386 -o APT::Architectures=i386)
    # As root, apt would fetch as its own user, who cannot write here.
    [ "$(id -u)" != 0 ] || apt+=(-o APT::Sandbox::User=root)
    apt-get "${apt[@]}" update >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
    (cd "$work/archives" && apt-get "${apt[@]}" download "libwine=$version") >"$work/log" 2>&1 ||
        cannot "libwine:i386 $version, the twin of this Wine, cannot be downloaded: $(tail -n 1 "$work/log")"
    dpkg-deb -x "$work"/archives/libwine_*_i386.deb "$work/unpacked"
    mkdir "$work/dlls"
    mv "$work/unpacked/usr/lib/i386-linux-gnu/wine/i386-windows" "$work/dlls/i386-windows"
    # Only this version's are kept: the others' Wine is gone.
    find "$cache" -maxdepth 1 \( -name 'wow64-*' -o -name 'wine-*-wow64' \) -exec rm -rf {} +
    mv -T "$work/dlls" "$dlls"
fi
ln -sfn "$unix" "$dlls/x86_64-unix"
# Wine 8 creates no combo box in that mode (CreateWindow fails with
# ERROR_ACCESS_DENIED) and faults in gdi32's ScriptString_pSize laying out text.
major=${version#*:}
major=${major%%[.~]*}
[ "${1:-}" != --windows ] || [ "$major" -ge 9 ] ||
    cannot "Wine $major in WoW64 mode creates no combo box and faults laying out text"
echo "$dlls"
