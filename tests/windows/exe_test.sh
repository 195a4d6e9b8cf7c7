#!/usr/bin/env bash
# Checks a built brevanta.exe as a file, as Windows will see it: its machine, a
# GUI program, importing only Windows' own DLLs and nothing from them that came
# after Windows 7, with its version information, manifest and icon.
# Usage: exe_test.sh EXE MACHINE COMPILER
#   MACHINE: x86-64 or i386; COMPILER: the MinGW C++ compiler for that machine.
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/versioninfo.sh"

exe=$1
machine=$2
compiler=$3
version=$(table .version)

objdump=x86_64-w64-mingw32-objdump # reads both 32-bit and 64-bit programs
"$objdump" -p "$exe" >"$work/headers"

# --- machine and subsystem ---
grep -q "file format pei-${machine}" "$work/headers" ||
    fail "not a ${machine} program: $(grep 'file format' "$work/headers")"
grep -Eq '^Subsystem\s+00000002\s+\(Windows GUI\)' "$work/headers" || fail "not a GUI program"

# --- imports: Windows' own DLLs only ---
awk '/DLL Name:/ {print toupper($3)}' "$work/headers" | sort >"$work/dlls"
allowed='COMCTL32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL OLE32.DLL OLEACC.DLL OLEAUT32.DLL USER32.DLL'
while read -r dll; do
    [[ " $allowed " == *" $dll "* ]] || fail "imports $dll"
done <"$work/dlls"
grep -qx 'COMCTL32.DLL' "$work/dlls" || fail "the common controls are not imported"

# Every function it imports from the system's API DLLs is declared by the
# Windows headers when they are asked for Windows 7's API and nothing later, and
# is none of the later ones that MinGW's headers declare all the same.
awk '/DLL Name:/ {dll = toupper($3); next}
     /^\s*$/ {dll = ""}
     dll ~ /^(COMCTL32|GDI32|KERNEL32|OLE32|OLEACC|OLEAUT32|USER32)\.DLL$/ && NF >= 3 && $1 ~ /^[0-9a-f]+$/ {print $NF}' \
    "$work/headers" | sort -u >"$work/functions"
[ -s "$work/functions" ] || fail "no imported functions found"
for late in GetSystemTimePreciseAsFileTime CreateFile2 GetCurrentThreadStackLimits \
    SetThreadDescription GetThreadDescription WaitOnAddress WakeByAddressSingle WakeByAddressAll \
    InitializeSynchronizationBarrier EnterSynchronizationBarrier DeleteSynchronizationBarrier \
    PrefetchVirtualMemory GetDpiForWindow GetDpiForSystem AdjustWindowRectExForDpi \
    SystemParametersInfoForDpi GetSystemMetricsForDpi SetThreadDpiAwarenessContext \
    SetProcessDpiAwarenessContext EnableNonClientDpiScaling; do
    grep -qx "$late" "$work/functions" && fail "imports $late, which came after Windows 7"
done
{
    echo '#include <windows.h>'
    echo '#include <commctrl.h>'
    echo '#include <oleacc.h>'
    echo '#include <excpt.h>'
    while read -r function; do
        echo "auto *use_${function} = &${function};"
    done <"$work/functions"
} >"$work/windows7.cpp"
if ! "$compiler" -std=c++20 -fsyntax-only -DWINVER=0x0601 -D_WIN32_WINNT=0x0601 \
    "$work/windows7.cpp" 2>"$work/errors"; then
    grep -o "'use_[A-Za-z0-9_]*'\|'[A-Za-z0-9_]*' was not declared" "$work/errors" | sort -u >&2 || true
    fail "imports functions that Windows 7 lacks"
fi

# --- resources ---
check_version_info "$exe" "$version" "$version"

wrestool -x --raw -t24 "$exe" >"$work/manifest" || fail "no manifest"
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' "$work/manifest" ||
    fail "the manifest does not ask for common controls 6"
grep -q '<dpiAwareness[^>]*>PerMonitorV2' "$work/manifest" || fail "not per-monitor DPI aware"
grep -q '<dpiAware[^>]*>true' "$work/manifest" || fail "not DPI aware on Windows 7 and 8"

mkdir "$work/icons"
wrestool -x -t14 -o "$work/icons" "$exe" || fail "no icon"
icotool -l "$work/icons"/*.ico >"$work/sizes"
grep -Eq -- '--width=(12[89]|1[3-9][0-9]|2[0-9][0-9]) .*--bit-depth=32' "$work/sizes" ||
    fail "no 32-bit icon of 128 px or more: $(cat "$work/sizes")"
# Each size that the caption and the taskbar ask for at 100, 125, 150, 175 and
# 200%, drawn, not scaled from another.
for size in 16 20 24 28 32 40 48 56 64; do
    grep -q -- "--width=$size --height=$size --bit-depth=32" "$work/sizes" ||
        fail "no 32-bit icon of $size px: $(cat "$work/sizes")"
done
echo "1 passed, 0 failed"
