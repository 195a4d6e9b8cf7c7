# Shared by the scripts in this folder: the packages each needs, and helpers to
# install them, to build with a preset, and to run in an X server. Sourced, not
# run; it sets no shell options and no traps of its caller's.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian package names, by what needs them.
# Building the program: a compiler, CMake, Ninja and Qt's Widgets.
BUILD_PACKAGES=(g++ cmake ninja-build qt6-base-dev)
# Running it: Qt's X11 and Wayland platform plugins and a Chinese font.
RUN_PACKAGES=(qt6-qpa-plugins qt6-wayland fonts-noto-cjk)
# The tests: GoogleTest, and nlohmann/json and jq, which read the table of
# expectations; X and Wayland sessions driven from outside; the install, package
# and reproducibility checks, with the locales' sources, from which they make a
# locale of their own; the scripts' own checks of the roots they make
# (debootstrap); the fuzzer (clang with its runtime).
TEST_PACKAGES=(
    libgtest-dev nlohmann-json3-dev
    jq xvfb xauth xdotool xclip x11-utils x11-xserver-utils openbox wmctrl
    weston wl-clipboard
    desktop-file-utils appstream dpkg-dev file lintian git diffoscope-minimal locales debootstrap
    clang libclang-rt-dev
)
# The Debian package: the program's build, and what CPack needs to make it.
DEB_PACKAGES=("${BUILD_PACKAGES[@]}" dpkg-dev file git)
# Building the Windows programs, their installer and their zips: MinGW-w64 for
# both machines, NSIS, zip, and git, which gives the build its time.
WINDOWS_BUILD_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix nsis zip git)
# Signing them, and checking their signatures: Authenticode, OpenPGP.
SIGN_PACKAGES=(osslsigncode openssl gnupg gpgv)
# Testing them under Wine: 64-bit Wine with its own fonts, which runs the 32-bit
# program too (scripts/wine-wow64.sh fetches its 32-bit DLLs); Chinese text
# through fontconfig's font; GoogleTest's sources; the tools that read the
# programs, unpack the zips, and drive and screenshot the installer's pages;
# signing them with throwaway keys, through a timestamp authority in Python.
WINDOWS_TEST_PACKAGES=(
    wine wine64 fonts-wine fontconfig fonts-noto-cjk googletest nlohmann-json3-dev icoutils
    binutils binutils-mingw-w64-x86-64 xvfb xauth xdotool openbox x11-utils imagemagick unzip jq file
    diffoscope-minimal
    debootstrap
    "${SIGN_PACKAGES[@]}" python3
)
# Building the page: Emscripten (with Node, clang and binaryen), and git.
WEB_BUILD_PACKAGES=(cmake ninja-build emscripten git)
# Testing it in the three engine families: Chromium and Firefox ESR, driven from
# Node by puppeteer-core, which npm installs from the lockfile in tests/web;
# WebKitGTK's MiniBrowser through WebKitWebDriver, under Xvfb; a Chinese font.
WEB_TEST_PACKAGES=(chromium firefox-esr webkit2gtk-driver xvfb xauth fonts-noto-cjk)
# The release: the source tarball, fresh Debian roots for the package, and
# the locales' sources, for the checks that make it again under another locale.
RELEASE_PACKAGES=(git xz-utils debootstrap apt-utils locales)
# The benchmarks: Google Benchmark, and an X server for the start-up times.
BENCH_PACKAGES=(libbenchmark-dev nlohmann-json3-dev jq xvfb xauth xdotool)
# Screenshots of the window with a window manager's frame.
SCREENSHOT_PACKAGES=(xvfb xauth xdotool x11-utils openbox imagemagick)
# Rendering the icon from its SVG.
ICON_PACKAGES=(librsvg2-bin icoutils)

# Installs those of the given packages that are not installed yet.
install_missing() {
    local missing=() pkg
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

# The folder that a preset of CMakePresets.json builds in: build-PRESET.
preset_dir() { echo "$ROOT/build-$1"; }

# Configures with a preset of CMakePresets.json, in its own folder, and builds.
# Extra arguments go to CMake's configure step, e.g.
# -DCMAKE_COMPILE_WARNING_AS_ERROR=ON. Usage: build PRESET [ARGUMENT]...
build() {
    local preset=$1
    shift
    cmake -S "$ROOT" --preset "$preset" "$@"
    cmake --build "$(preset_dir "$preset")"
}

# The time the sources were last changed, for SOURCE_DATE_EPOCH: the commit's,
# from git, or from the source tarball, into which git archive writes it.
source_date_epoch() {
    local stamp
    stamp=$(cat "$ROOT/resources/source-date")
    if [[ $stamp =~ ^[0-9]+$ ]]; then
        echo "$stamp"
    elif in_git_checkout "$ROOT"; then
        git -C "$ROOT" log -1 --format=%ct
    else
        echo "$ROOT is neither a git checkout nor a source tarball: set SOURCE_DATE_EPOCH" >&2
        return 1
    fi
}

# The working tree as it is, untracked files too (but what .gitignore leaves
# out), as a commit on HEAD with HEAD's time and a fixed author, so that the
# same tree always gives the same commit. Usage: snapshot_commit
snapshot_commit() {
    local index tree time
    index=$(mktemp -d)
    GIT_INDEX_FILE=$index/index git -C "$ROOT" read-tree HEAD
    GIT_INDEX_FILE=$index/index git -C "$ROOT" add -A
    tree=$(GIT_INDEX_FILE=$index/index git -C "$ROOT" write-tree)
    rm -rf "$index"
    time="$(git -C "$ROOT" log -1 --format=%ct HEAD) +0000"
    GIT_AUTHOR_NAME=snapshot GIT_AUTHOR_EMAIL=snapshot GIT_AUTHOR_DATE=$time \
        GIT_COMMITTER_NAME=snapshot GIT_COMMITTER_EMAIL=snapshot GIT_COMMITTER_DATE=$time \
        git -C "$ROOT" -c commit.gpgSign=false commit-tree "$tree" -p HEAD -m snapshot
}

# A snapshot's label: the version it leads to, then what sorts it before that
# version and after older snapshots, the commit's date, and its tree.
# Usage: snapshot_label VERSION COMMIT
snapshot_label() {
    echo "$1~snapshot.$(TZ=UTC git -C "$ROOT" log -1 --date=format-local:%Y%m%d%H%M%S --format=%cd "$2").$(
        git -C "$ROOT" rev-parse --short=12 "$2^{tree}")"
}

# What a release build depends on, made the same for every caller: its umask,
# time zone and locale, the time it gives what it makes, and none of the
# caller's settings that the compilers, CMake, make, git, tar and the
# compressors would take in.
release_environment() {
    local name
    umask 022
    unset LANG LANGUAGE LOCPATH CC CXX CPP RC CFLAGS CXXFLAGS CPPFLAGS LDFLAGS RCFLAGS ASMFLAGS \
        EMCC_CFLAGS MAKEFLAGS MFLAGS GNUMAKEFLAGS \
        CMAKE_BUILD_TYPE CMAKE_CONFIGURATION_TYPES CMAKE_TOOLCHAIN_FILE CMAKE_GENERATOR \
        GIT_CONFIG_COUNT GIT_CONFIG_PARAMETERS TAR_OPTIONS XZ_DEFAULTS XZ_OPT GZIP ZIPOPT
    for name in $(compgen -v LC_); do unset "$name"; done
    SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(source_date_epoch)}
    export TZ=UTC LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH
}

# Puts the run under the zh_CN.UTF-8 locale, which a stock Debian has not
# generated, made into DIR, and checks that it is in force: a run said to be
# under another locale that falls back to C would prove nothing.
# Usage: use_chinese_locale DIR
use_chinese_locale() {
    localedef -i zh_CN -f UTF-8 "$1/zh_CN.UTF-8" 2>/dev/null || [ -d "$1/zh_CN.UTF-8" ]
    unset LC_ALL LANGUAGE
    export LOCPATH=$1 LANG=zh_CN.UTF-8
    [ "$(date -u -d @0 +%A)" = 星期四 ] || { echo "zh_CN.UTF-8 is not in force here" >&2; return 1; }
}

# Gives the caller's shell what another user's may have, none of which may
# reach a release's bytes: umask 077, another time zone, the zh_CN.UTF-8 locale
# (made in DIR), compiler, linker and make flags, a git configuration with a
# tar.umask, and settings of tar and xz. Run it before copying the sources that
# are built, so that their files have that umask too.
# Usage: another_callers_environment DIR
another_callers_environment() {
    umask 077
    use_chinese_locale "$1"
    printf '[tar]\n\tumask = 0077\n' >"$1/gitconfig"
    export TZ=America/Sao_Paulo CXXFLAGS=-fno-inline LDFLAGS=-Wl,-O1 MAKEFLAGS=-j1 \
        GIT_CONFIG_GLOBAL=$1/gitconfig XZ_DEFAULTS=-0 TAR_OPTIONS=--owner=1234
}

# Builds with a preset as build does, but in a folder emptied first: nothing
# of an earlier build, made at another time, is kept.
# Usage: clean_build PRESET [ARGUMENT]...
clean_build() {
    remove_tree "$(preset_dir "$1")"
    build "$@" >/dev/null
}

# The version of the newest release in CHANGELOG.md.
release_version() { cmake -DPRINT=VERSION -P "$ROOT/resources/changelog.cmake"; }

# The CMake option that makes a build show the version of a download's LABEL:
# the release's version, or a snapshot's, VERSION~snapshot.DATE.TREE.
# Usage: shown_version_option LABEL
shown_version_option() {
    local version
    version=$(release_version)
    case $1 in
    "$version") echo "-DBREVANTA_SNAPSHOT=" ;;
    "$version"~snapshot*) echo "-DBREVANTA_SNAPSHOT=${1#"$version"}" ;;
    *) echo "$1 is neither version $version nor a snapshot of it" >&2 && return 1 ;;
    esac
}

# Packs the detached signatures in DIR into the release's one file of them,
# the same bytes for the same signatures. Usage: signatures_tar DIR TAR
signatures_tar() {
    (cd "$1" && find . -maxdepth 1 -name '*.pem' -printf '%f\n' | LC_ALL=C sort |
        tar --owner=0 --group=0 --numeric-owner --mode=0644 --mtime="@$SOURCE_DATE_EPOCH" \
            --format=ustar --no-recursion -T - -cf "$2")
}

# Removes the folder DIR and all in it, but never crosses into a mount: where a
# killed run has left something mounted inside, it says so and fails instead.
# rm's --one-file-system alone lets a bind mount of the same file system by.
remove_tree() {
    local dir
    dir=$(realpath -m "$1")
    [ -e "$dir" ] || return 0
    if mount_points | awk -v d="$dir" 'BEGIN { RS = "\0" } $0 == d || index($0, d "/") == 1 { found = 1 } END { exit !found }'; then
        echo "Not removing $dir: something is mounted inside it (findmnt -R $dir)" >&2
        return 1
    fi
    rm -rf --one-file-system -- "$dir"
}

# Every mount point this process sees, each ended by a NUL, as the kernel
# names it: /proc/self/mountinfo writes a space, tab, line end and backslash
# in a path as \040, \011, \012 and \134, which printf's %b turns back.
mount_points() {
    local id parent devices root point rest
    while read -r id parent devices root point rest; do
        printf '%b\0' "${point//\\/\\0}"
    done </proc/self/mountinfo
}

# Runs COMMAND as root in new mount and PID namespaces that end with it, with
# DIR a private mount of its own (scripts/private-mounts.sh): nothing mounted at
# or under DIR reaches another namespace, nor outlives the command, even where
# this runs in a chroot whose mounts are shared. Usage: in_private_mounts DIR COMMAND...
in_private_mounts() {
    local propagation=private
    # In a chroot, / is no mount point, and its propagation cannot be changed.
    mountpoint -q / || propagation=unchanged
    unshare --mount --pid --fork --kill-child --propagation "$propagation" \
        "$ROOT/scripts/private-mounts.sh" "$@"
}

# The folder of the caches that the scripts keep between runs.
cache_dir() { echo "${BREVANTA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brevanta}"; }

# Ends a script that cannot do its work here, with the reason on standard
# output and exit status 77, which the tests report as skipped.
cannot() {
    echo "Skipped: $*"
    exit 77
}

# Whether DIR is in a git checkout, rather than an unpacked source tarball.
in_git_checkout() { git -C "$1" rev-parse --git-dir >/dev/null 2>&1; }

# Copies the sources in DIR to DEST: what git tracks and the files it does not
# ignore, or, from a source tarball, all but the builds. The copies are the
# caller's, made under its umask, as root's too. Usage: copy_source DIR DEST
copy_source() {
    mkdir -p "$2"
    if in_git_checkout "$1"; then
        git -C "$1" ls-files -z --cached --others --exclude-standard | tar -C "$1" --null -T - -cf -
    else
        tar -C "$1" --exclude='./build-*' --exclude=./dist -cf - .
    fi | tar -C "$2" --no-same-owner --no-same-permissions -xf -
}

# The Debian archive that the roots and downloads come from: BREVANTA_MIRROR,
# or the address of the archive that holds this system's release in its own apt
# sources (in either form: apt reads them). With "security", the archive of its
# security updates (BREVANTA_SECURITY_MIRROR), or nothing where it uses none.
# Usage: debian_mirror [security]
debian_mirror() {
    local variable=BREVANTA_MIRROR suite uri
    suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    if [ "${1:-}" = security ]; then
        variable=BREVANTA_SECURITY_MIRROR suite=$suite-security
    fi
    if [ -n "${!variable:-}" ]; then
        echo "${!variable%/}"
        return
    fi
    # What apt would fetch first of the release, which it lists without fetching.
    uri=$(apt-get --print-uris update 2>/dev/null |
        awk -v end="/dists/$suite/InRelease'" 'substr($1, length($1) - length(end) + 1) == end {
            print substr($1, 2, length($1) - length(end) - 1); exit }')
    if [ -n "$uri" ]; then
        echo "${uri%/}"
    elif [ "${1:-}" != security ]; then
        echo "No Debian archive for $suite in this system's apt sources: name one in $variable" >&2
        return 1
    fi
}

# The proxy that apt uses here for http, from its settings or http_proxy,
# exported as http_proxy for debootstrap's wget and written into ROOT's apt
# settings, where ROOT is given. Usage: use_apt_proxy [ROOT]
use_apt_proxy() {
    local proxy=${http_proxy:-}
    [ -n "$proxy" ] || eval "$(apt-config shell proxy Acquire::http::Proxy)"
    [ -n "$proxy" ] && [ "$proxy" != DIRECT ] || return 0
    export http_proxy=$proxy
    [ -z "${1:-}" ] || echo "Acquire::http::Proxy \"$proxy\";" >"$1/etc/apt/apt.conf.d/00proxy"
}

# Runs a command in a shell of its own that stops at its first error, and puts
# its exit status into the variable named first; the caller goes on either way,
# with its own options as they were. Usage: status_of VARIABLE COMMAND...
status_of() {
    local -n status_of_result=$1
    shift
    local errexit=0
    [[ $- != *e* ]] || errexit=1
    # Not "|| status=$?": that would turn off set -e inside.
    set +e
    (
        set -e
        "$@"
    )
    status_of_result=$?
    [ "$errexit" = 0 ] || set -e
}

# Runs a program in an X server of its own, whose screen is SCREEN (for example
# "1024x768x24", with any further Xvfb options). The server never resets: it does
# when its last client leaves, and a client that connects at that moment is
# refused. Usage: in_x_server SCREEN PROGRAM [ARGUMENT]...
in_x_server() {
    local screen=$1
    shift
    xvfb-run -a -s "-screen 0 $screen -noreset" "$@"
}
