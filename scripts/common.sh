# Shared by the scripts in this folder: installs what is missing, then builds.
# Sourced, not run.

set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BREVANTA_BUILD_DIR:-$ROOT/build}

# Debian and Ubuntu package names, by what needs them.
# Building the program: a compiler, CMake, Ninja and Qt's Widgets.
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev)
# Running it: Qt's X11 and Wayland platform plugins and a Chinese font.
RUN_PACKAGES=(qt6-qpa-plugins qt6-wayland fonts-noto-cjk)
# The tests: GoogleTest, and nlohmann/json and jq, which read the table of
# expectations; X and Wayland sessions driven from outside; the install, package
# and Windows resource checks; the fuzzer (clang with its runtime).
TEST_PACKAGES=(
    libgtest-dev nlohmann-json3-dev
    jq xvfb xauth xdotool xclip x11-utils x11-xserver-utils openbox wmctrl
    weston wl-clipboard
    desktop-file-utils appstream dpkg-dev file lintian
    clang libclang-rt-dev
)
# Building the Windows programs: MinGW-w64 for both machines, and NSIS for the
# installer.
WINDOWS_BUILD_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix nsis)
# Testing them under Wine: 64-bit Wine with its own fonts, Chinese text through
# fontconfig's font, GoogleTest's sources, and the tools that read the programs.
WINDOWS_TEST_PACKAGES=(
    wine wine64 fonts-wine fontconfig fonts-noto-cjk googletest nlohmann-json3-dev icoutils
    binutils-mingw-w64-x86-64 xvfb xauth
)
# The i386 root in which 32-bit Wine runs the 32-bit program: debootstrap, and
# zstd for its cached tarball. qemu-user is Debian's own where it is version 10
# or later (Debian 13), which scripts/i386-root.sh installs; elsewhere it comes
# from bookworm-backports, fetched into the cache rather than installed.
I386_ROOT_PACKAGES=(debootstrap zstd file)
# Building the page: Emscripten (with Node, clang and binaryen).
WEB_BUILD_PACKAGES=(cmake ninja-build emscripten)
# Testing it in the three engine families: Chromium and Firefox ESR, driven from
# Node by puppeteer-core, which npm installs from the lockfile in tests/web;
# WebKitGTK's MiniBrowser through WebKitWebDriver, under Xvfb; a Chinese font.
WEB_TEST_PACKAGES=(chromium firefox-esr webkit2gtk-driver xvfb xauth fonts-noto-cjk)
# The benchmarks: Google Benchmark, and an X server for the start-up times.
BENCH_PACKAGES=(libbenchmark-dev nlohmann-json3-dev jq xvfb xauth xdotool)
# Screenshots of the window with a window manager's frame.
SCREENSHOT_PACKAGES=(xvfb xauth xdotool x11-utils openbox imagemagick)
# Rendering the icon from its SVG.
ICON_PACKAGES=(librsvg2-bin imagemagick)

# Installs those of the given packages that are not installed yet.
install_missing() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# npm, unless a Node from elsewhere brought its own.
npm_package() { command -v npm >/dev/null || echo npm; }

# Installs the web tests' Node modules, as the lockfile pins them, into DIR/node_modules.
install_web_test_modules() {
    local dir=$1
    mkdir -p "$dir"
    if ! cmp -s "$ROOT/tests/web/package-lock.json" "$dir/package-lock.json" ||
        [ ! -d "$dir/node_modules" ]; then
        cp "$ROOT/tests/web/package.json" "$ROOT/tests/web/package-lock.json" "$dir/"
        # Node trusts its own copy of the public certificate authorities; the
        # system's store also holds those a network's administrator added.
        (
            ca=/etc/ssl/certs/ca-certificates.crt
            if [ -f "$ca" ]; then export NODE_EXTRA_CA_CERTS=${NODE_EXTRA_CA_CERTS:-$ca}; fi
            cd "$dir" && npm ci --no-audit --no-fund --loglevel=error
        )
    fi
}

# Configures with one of CMakePresets.json's presets into a folder, and builds.
# Extra arguments go to CMake's configure step, e.g.
# -DCMAKE_COMPILE_WARNING_AS_ERROR=ON; BREVANTA_BUILD_TYPE sets the build type.
# Usage: build_in PRESET DIR [ARGUMENT]...
build_in() {
    local preset=$1 dir=$2
    shift 2
    cmake -S "$ROOT" --preset "$preset" -B "$dir" \
        ${BREVANTA_BUILD_TYPE:+-DCMAKE_BUILD_TYPE="$BREVANTA_BUILD_TYPE"} "$@"
    cmake --build "$dir"
}

build() { build_in default "$BUILD_DIR" "$@"; }

# Removes the folder DIR and all in it, but never crosses into a mount: where a
# killed run has left something mounted inside, it says so and fails instead.
remove_tree() {
    local dir
    dir=$(realpath -m "$1")
    [ -e "$dir" ] || return 0
    if findmnt -rn -o TARGET | awk -v d="$dir" '$0 == d || index($0, d "/") == 1 { found = 1 } END { exit !found }'; then
        echo "Not removing $dir: something is mounted inside it (findmnt -R $dir)" >&2
        return 1
    fi
    rm -rf --one-file-system -- "$dir"
}

# Runs a command in an X server of its own, whose screen is SCREEN (for example
# "1024x768x24", with any further Xvfb options). The server never resets: it does
# when its last client leaves, and a client that connects at that moment is
# refused. Usage: in_x_server SCREEN COMMAND...
in_x_server() {
    local screen=$1
    shift
    xvfb-run -a -s "-screen 0 $screen -noreset" "$@"
}

# A fresh Wine prefix at 96 DPI for the calling shell, gone with Wine's server
# when that shell exits. Functions run under xvfb-run take it along with
# declare -f.
fresh_wine_prefix() {
    prefix=$(mktemp -d)
    trap 'wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
    "$ROOT/tests/windows/wine-prefix.sh" "$prefix/wine" 96 >/dev/null 2>&1
    export WINEPREFIX=$prefix/wine WINEDEBUG=-all
}

# 32-bit Wine in the i386 root ROOT that scripts/i386-root.sh builds, in a fresh
# copy, named NAME, of the root's own prefix at 96 DPI, with DIR at its own path
# inside. Sets the command in the array i386_wine. Usage: i386_wine_in ROOT NAME DIR
i386_wine_in() {
    local root=$1 name=$2 dir=$3
    remove_tree "$root/root/$name"
    cp -a "$root/root/wine-96" "$root/root/$name"
    i386_wine=("$ROOT/scripts/i386-run.sh" "$root" --bind "$dir" -- env WINEPREFIX="/root/$name" WINEDEBUG=-all wine)
}

# Builds the page, optimized, into a folder; extra arguments go to CMake.
build_web_in() {
    local dir=$1
    shift
    build_in page "$dir" "$@"
}
