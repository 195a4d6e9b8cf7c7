#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless, in four parts:
# the Linux program's; the page's, built with Emscripten and run in Chromium,
# Firefox ESR and WebKitGTK; and the two Windows programs', built with MinGW-w64
# and run under the host's own 64-bit Wine, the 32-bit one in WoW64 mode (or,
# with Debian 12's Wine 8, under 32-bit Wine in an i386 root). Every
# part runs to its end, whatever the others did; then each part's failures are
# listed, and the exit status is 1 if any part failed. Each part builds with its
# preset, in the preset's own folder (build-linux, build-page, build-windows-*).
# Arguments are passed to CMake's configure step. BREVANTA_WEB=0 leaves the page
# out, BREVANTA_WINDOWS=0 the Windows programs, BREVANTA_I386=0 the 32-bit one;
# BREVANTA_LINUX_PRESET=sanitize tests the Linux program built with the sanitizers.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

with_web=${BREVANTA_WEB:-1}
with_windows=${BREVANTA_WINDOWS:-1}
with_i386=$with_windows
[ "${BREVANTA_I386:-1}" = 1 ] || with_i386=0
linux_preset=${BREVANTA_LINUX_PRESET:-linux}
packages=("${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${DEB_PACKAGES[@]}")
if [ "$with_web" = 1 ]; then
    packages+=("${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" $(npm_package))
fi
if [ "$with_windows" = 1 ]; then
    packages+=("${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}")
fi
install_missing "${packages[@]}"

# Each part builds into its preset's folder and runs its tests there.
test_linux() {
    build "$linux_preset" "$@"
    # Used only when built with the sanitizers; quoted, as their options end a
    # value at a space, which the checkout's path may have.
    export LSAN_OPTIONS="suppressions='$ROOT/tests/lsan.supp':print_suppressions=0"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$(preset_dir "$linux_preset")" --output-on-failure \
        --no-tests=error -j "$(nproc)"
}
test_page() {
    install_web_test_modules "$(preset_dir page)/npm"
    build page "$@"
    ctest --test-dir "$(preset_dir page)" --output-on-failure --no-tests=error -j "$(nproc)"
}

# Names to CMake, in VARIABLE, what COMMAND makes ready and prints; or, where
# it cannot be (exit status 77), why, in VARIABLE_SKIPPED. Adds to the caller's
# options. Usage: found_or_skipped VARIABLE COMMAND...
found_or_skipped() {
    local variable=$1 code=0 found
    shift
    found=$("$@") || code=$?
    case $code in
    0) options+=("-D$variable=$found") ;;
    77) options+=("-D$variable=" "-D${variable}_SKIPPED=${found#Skipped: }") ;;
    *) return "$code" ;;
    esac
}

# Both Windows programs run under the host's Wine, the 32-bit one in WoW64
# mode, which scripts/wine-wow64.sh makes ready; a 32-bit Windows, for the
# installer's 32-bit branch and where the host's Wine carries no window in WoW64
# mode, is Debian's 32-bit Wine in an i386 root, which scripts/i386-root.sh
# builds. Where either cannot be, it says why, and the tests that need it are
# reported as skipped with the reason.
test_windows() {
    local machine=$1
    shift
    local options=()
    found_or_skipped BREVANTA_WINE_WOW64 "$ROOT/scripts/wine-wow64.sh" || return
    found_or_skipped BREVANTA_WINE_WOW64_WINDOWS "$ROOT/scripts/wine-wow64.sh" --windows || return
    found_or_skipped BREVANTA_I386_ROOT "$ROOT/scripts/i386-root.sh" || return
    build "windows-$machine" "${options[@]}" "$@"
    # Each test that runs Wine starts an X server of its own.
    ctest --test-dir "$(preset_dir "windows-$machine")" --output-on-failure --no-tests=error -j "$(nproc)"
}

# What CTest's log of a run says was skipped, and why: each skipped test says
# "Skipped: REASON" (tests/windows/CMakeLists.txt). Prints, for example,
# "2 skipped: the i386 root needs root (a_test, b_test)", or nothing.
# Usage: skipped LASTTEST_LOG
skipped() {
    [ -f "$1" ] || return 0
    awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
        /^Skipped: / {
            sub(/^Skipped: /, "")
            if (!($0 in names)) reasons[++n] = $0
            names[$0] = names[$0] (names[$0] == "" ? "" : ", ") name
            count++
        }
        END {
            if (!count) exit
            printf "%d skipped:", count
            for (i = 1; i <= n; i++) printf " %s (%s)%s", reasons[i], names[reasons[i]], i < n ? ";" : "\n"
        }' "$1"
}

# Runs a part, in a shell of its own that stops at its first error, and keeps
# what it says of the part, and of the tests it skipped.
# Usage: part NAME PRESET COMMAND...
summary=()
failed=0
part() {
    local name=$1 log tests code=0 skips
    tests=$(preset_dir "$2")/Testing/Temporary
    log=$tests/LastTestsFailed.log
    shift 2
    echo "=== $name"
    rm -f "$log" "$tests/LastTest.log"
    status_of code "$@"
    skips=$(skipped "$tests/LastTest.log")
    if [ "$code" = 0 ]; then
        summary+=("$name: passed${skips:+, $skips}")
        return
    fi
    failed=1
    if [ -s "$log" ]; then
        summary+=("$name: failed: $(cut -d: -f2- "$log" | paste -sd' ')${skips:+; $skips}")
    else
        summary+=("$name: failed before its tests ran (exit status $code)")
    fi
}

# The home folder, which the tests must leave as they found it: every path in
# it but the caches (the documented ~/.cache/brevanta, and npm's), and this
# checkout, where the builds go, if it is in there.
home_paths() {
    find "$HOME" -xdev \( -path "$HOME/.cache" -o -path "$HOME/.npm" -o -path "$ROOT" \) -prune -o -print 2>/dev/null |
        LC_ALL=C sort
}
home_before=$(mktemp)
trap 'rm -f "$home_before"' EXIT
home_paths >"$home_before"

part "Linux" "$linux_preset" test_linux "$@"
[ "$with_web" = 0 ] || part "Page" page test_page "$@"
[ "$with_windows" = 0 ] || part "Windows, 64-bit" windows-x86_64 test_windows x86_64 "$@"
[ "$with_i386" = 0 ] || part "Windows, 32-bit" windows-i686 test_windows i686 "$@"

changed=$(home_paths | LC_ALL=C comm -3 "$home_before" - | awk 'NR <= 20 { print (sub(/^\t/, "") ? "added " : "removed ") $0 }' | paste -sd' ')
if [ -n "$changed" ]; then
    summary+=("Home: the tests changed $HOME: $changed")
    failed=1
fi

echo "=== Summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
