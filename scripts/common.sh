# Shared by the scripts in this folder: installs what is missing, then builds.
# Sourced, not run.

set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BREVANTA_BUILD_DIR:-$ROOT/build}

# Debian package names, one per tool or library the build, the tests and the
# screenshots need.
PACKAGES=(
    g++ cmake ninja-build pkg-config dpkg-dev file
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk
    xvfb xauth xdotool xclip imagemagick x11-utils openbox wmctrl
    desktop-file-utils appstream binutils-mingw-w64-x86-64
    clang libclang-rt-14-dev
)

install_missing() {
    local missing=()
    local pkg
    for pkg in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Extra arguments go to CMake's configure step, e.g. -DCMAKE_COMPILE_WARNING_AS_ERROR=ON.
build() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BREVANTA_BUILD_TYPE:-RelWithDebInfo}" "$@"
    cmake --build "$BUILD_DIR"
}
