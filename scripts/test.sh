#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless, in four parts:
# the Linux program's; the page's, built with Emscripten and run in Chromium,
# Firefox ESR and WebKitGTK; and the Windows programs', built with MinGW-w64 and
# run under Wine, the 32-bit one under 32-bit Wine in an i386 Debian root,
# through qemu-user. Every part runs to its end, whatever the others did; then
# each part's failures are listed, and the exit status is 1 if any part failed.
# Arguments are passed to CMake's configure step. BREVANTA_WEB=0 leaves the page
# out, BREVANTA_WINDOWS=0 the Windows programs, BREVANTA_I386=0 the 32-bit one.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

web=${BREVANTA_WEB:-1}
windows=${BREVANTA_WINDOWS:-1}
i386=$windows
[ "${BREVANTA_I386:-1}" = 1 ] || i386=0
packages=("${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
if [ "$web" = 1 ]; then
    packages+=("${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" $(npm_package))
fi
if [ "$windows" = 1 ]; then
    packages+=("${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}")
fi
if [ "$i386" = 1 ]; then
    packages+=("${I386_ROOT_PACKAGES[@]}")
fi
install_missing "${packages[@]}"

# Each part builds into a folder of its own and runs its tests there.
linux() {
    build -DBUILD_TESTING=ON "$@"
    # Used only when built with -DBREVANTA_SANITIZE=ON.
    export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error \
        -j "$(nproc)"
}
page() {
    install_web_test_modules "$BUILD_DIR-web/npm"
    build_web_in "$BUILD_DIR-web" -DBUILD_TESTING=ON "$@"
    ctest --test-dir "$BUILD_DIR-web" --output-on-failure --no-tests=error -j "$(nproc)"
}
windows() {
    local machine=$1 dir=$BUILD_DIR-windows-$1
    shift
    local options=()
    if [ "$machine" = i686 ]; then
        # Built once and cached; where it cannot be, its tests say why.
        local code=0 reason
        reason=$("$ROOT/scripts/i386-root.sh" "$dir/i386-root") || code=$?
        if [ "$code" = 0 ]; then
            options=(-DBREVANTA_I386_ROOT="$dir/i386-root")
        elif [ "$code" = 77 ]; then
            options=(-DBREVANTA_I386_ROOT= -DBREVANTA_I386_SKIPPED="${reason#Skipped: }")
        else
            echo "$reason" >&2
            return "$code"
        fi
    fi
    build_in "windows-$machine" "$dir" "${options[@]}" "$@"
    # Each test that runs Wine starts an X server of its own.
    ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(nproc)"
}

# Runs a part, in a shell of its own that stops at its first error, and keeps
# what it says of the part. Usage: part NAME BUILD_DIR COMMAND...
summary=()
failed=0
part() {
    local name=$1 dir=$2 code=0
    shift 2
    echo "=== $name"
    rm -f "$dir/Testing/Temporary/LastTestsFailed.log"
    # Not "|| code=$?": that would turn off set -e inside.
    set +e
    (
        set -e
        "$@"
    )
    code=$?
    set -e
    if [ "$code" = 0 ]; then
        summary+=("$name: passed")
        return
    fi
    failed=1
    local log=$dir/Testing/Temporary/LastTestsFailed.log
    if [ -s "$log" ]; then
        summary+=("$name: failed: $(cut -d: -f2- "$log" | paste -sd' ')")
    else
        summary+=("$name: failed before its tests ran (exit status $code)")
    fi
}

part "Linux" "$BUILD_DIR" linux "$@"
[ "$web" = 0 ] || part "Page" "$BUILD_DIR-web" page "$@"
[ "$windows" = 0 ] || part "Windows, 64-bit" "$BUILD_DIR-windows-x86_64" windows x86_64 "$@"
[ "$i386" = 0 ] || part "Windows, 32-bit" "$BUILD_DIR-windows-i686" windows i686 "$@"

echo "=== Summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
