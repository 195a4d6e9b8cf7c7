#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: the Linux
# program's; the Windows programs', built with MinGW-w64 and run under Wine (the
# 32-bit one under 32-bit Wine in an i386 Debian root, through qemu-user); and
# the page's, built with Emscripten and run in Chromium, Firefox ESR and WebKitGTK.
# Arguments are passed to CMake's configure step.
# BREVANTA_WINDOWS=0 leaves the Windows programs out, BREVANTA_WEB=0 the page.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

windows=${BREVANTA_WINDOWS:-1}
web=${BREVANTA_WEB:-1}
packages=("${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
if [ "$windows" = 1 ]; then
    packages+=("${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" "${I386_ROOT_PACKAGES[@]}")
fi
if [ "$web" = 1 ]; then
    packages+=("${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" $(npm_package))
fi
install_missing "${packages[@]}"

build -DBUILD_TESTING=ON "$@"
# Used only when built with -DBREVANTA_SANITIZE=ON.
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure --no-tests=error \
    -j "$(nproc)"

if [ "$web" = 1 ]; then
    install_web_test_modules "$BUILD_DIR-web/npm"
    build_web_in "$BUILD_DIR-web" -DBUILD_TESTING=ON "$@"
    ctest --test-dir "$BUILD_DIR-web" --output-on-failure --no-tests=error -j "$(nproc)"
fi

[ "$windows" = 1 ] || exit 0
for machine in x86_64 i686; do
    dir=$BUILD_DIR-windows-$machine
    options=()
    if [ "$machine" = i686 ]; then
        # Built once and cached; where it cannot be, its tests say why.
        code=0
        reason=$("$ROOT/scripts/i386-root.sh" "$dir/i386-root") || code=$?
        if [ "$code" = 0 ]; then
            options=(-DBREVANTA_I386_ROOT="$dir/i386-root")
        elif [ "$code" = 77 ]; then
            options=(-DBREVANTA_I386_ROOT= -DBREVANTA_I386_SKIPPED="${reason#Skipped: }")
        else
            echo "$reason" >&2
            exit "$code"
        fi
    fi
    build_in "windows-$machine" "$dir" "${options[@]}" "$@"
    # Wine's windows need an X display, large enough for its desktop at 192 DPI.
    in_x_server 2200x1700x24 \
        ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(nproc)"
done
