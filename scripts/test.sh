#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
# Arguments are passed to CMake's configure step.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build -DBUILD_TESTING=ON "$@"
cd "$BUILD_DIR"
# Used only when built with -DBREVANTA_SANITIZE=ON.
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$(nproc)"
