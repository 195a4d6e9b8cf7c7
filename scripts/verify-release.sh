#!/usr/bin/env bash
# Checks a release that scripts/release.sh wrote, each download as its user
# receives it, reading nothing but the release's folder (the checks themselves
# are this repository's tests):
#   - SHA256SUMS, and the winget manifest's checksum of the installer;
#   - the Debian package in fresh Debian 12 and 13 roots: installed with and
#     without its Recommends, run, validated and purged (needs root);
#   - its APT repository in such roots: added, installed from, upgraded
#     through, and refused when signed by another key or changed;
#   - the installer under the host's 64-bit Wine, where it must install the
#     64-bit program, and under 32-bit Wine in the i386 root, the 32-bit one;
#   - each portable zip's program, run from where the zip was unpacked;
#   - the page, opened from a folder whose path has a space and Chinese
#     characters, in Chromium, Firefox ESR and WebKitGTK;
#   - the source tarball: its release script, run in it with no git, builds
#     the same bytes as the release's other downloads.
# Every check runs to its end, whatever the others did; then each is listed,
# and the exit status is 1 if any failed. --files-only checks the files alone
# (their checksums, and a signed release's signatures), as a user does before
# running anything.
# Usage: scripts/verify-release.sh [--files-only] DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

usage="usage: verify-release.sh [--files-only] DIR"
files_only=0
[ "${1:-}" != --files-only ] || { files_only=1 && shift; }
dist=$(realpath "${1:?$usage}")
[ "$files_only" = 1 ] || install_missing "${WINDOWS_TEST_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}" \
    "${WINDOWS_BUILD_PACKAGES[@]}" "${WEB_BUILD_PACKAGES[@]}" "${DEB_PACKAGES[@]}" $(npm_package)
setups=("$dist"/brevanta-*-setup.exe)
[ -f "${setups[0]}" ] || { echo "verify-release.sh: no installer in $dist" >&2; exit 1; }
label=$(basename "${setups[0]}" -setup.exe)
label=${label#brevanta-}
work=$(mktemp -d)
# The APT repository's checks serve it over HTTP while they run.
trap '[ ! -s "$work/http-pid" ] || kill "$(cat "$work/http-pid")"; remove_tree "$work"' EXIT
# What the checks get is a copy of the downloads, which nothing can change.
cp -a "$dist" "$work/dist"
downloads=$work/dist

checks=()
failed=0
# Runs a check, in a shell of its own that stops at its first error, and keeps
# whether it passed. Usage: check NAME COMMAND...
check() {
    local name=$1 code
    shift
    echo "=== $name"
    status_of code "$@"
    if [ "$code" = 0 ]; then
        checks+=("$name: passed")
    else
        checks+=("$name: FAILED")
        failed=1
    fi
}
summary() {
    echo "=== Summary"
    printf '%s\n' "${checks[@]}"
    exit "$failed"
}
in_x_server_run() { in_x_server 1280x1024x24 "$@"; }

# Says what is wrong with a file, and fails. Usage: wrong FILE PROBLEM
wrong() {
    echo "verify-release.sh: $1: $2" >&2
    return 1
}
checksums() {
    local file sum listed ok=1
    [ -f "$downloads/SHA256SUMS" ] || wrong SHA256SUMS "missing"
    listed=$(awk '{ sub(/^\*/, "", $2); print $2 }' "$downloads/SHA256SUMS" | sort)
    while read -r sum file; do
        file=${file#\*}
        if [ ! -f "$downloads/$file" ]; then
            wrong "$file" "listed in SHA256SUMS, but missing" || ok=0
        elif [ "$(sha256sum <"$downloads/$file" | cut -d' ' -f1)" != "$sum" ]; then
            wrong "$file" "its checksum is not the one in SHA256SUMS" || ok=0
        fi
    done <"$downloads/SHA256SUMS"
    while read -r file; do
        grep -qxF -- "$file" <<<"$listed" || wrong "$file" "not listed in SHA256SUMS" || ok=0
    done < <(cd "$downloads" && find . -maxdepth 1 -type f ! -name 'SHA256SUMS*' -printf '%f\n' | sort)
    [ "$ok" = 1 ]
    # As a user checks the one file downloaded.
    mkdir "$work/one-download"
    cp "$downloads/SHA256SUMS" "$downloads/brevanta-$label-setup.exe" "$work/one-download/"
    (cd "$work/one-download" && sha256sum -c --ignore-missing SHA256SUMS)
    # The winget manifest, where the release has one, names this installer.
    [ -d "$downloads/winget" ] || { echo "No winget manifest in this release"; return 0; }
    local manifest
    manifest=$(find "$downloads/winget" -name '*.installer.yaml')
    [ "$(awk '/InstallerSha256:/ { print tolower($2) }' "$manifest" | sort -u)" = \
        "$(awk -v f="brevanta-$label-setup.exe" '$2 == f { print $1 }' "$downloads/SHA256SUMS")" ] ||
        wrong "${manifest#"$downloads/"}" "names another installer's checksum"
    grep -qx "PackageVersion: $label" "$manifest" || wrong "${manifest#"$downloads/"}" "is not of version $label"
}
check "SHA256SUMS and the winget manifest" checksums

# A signed release: SHA256SUMS.asc by the release's OpenPGP key, and every
# Windows program's Authenticode signature by the project's certificate,
# pinned by its fingerprint, with a timestamp. The keys are the maintainer's:
#   BREVANTA_RELEASE_KEY           the OpenPGP public key (a file)
#   BREVANTA_AUTHENTICODE_SHA256   the certificate's SHA-256 fingerprint
#   BREVANTA_AUTHENTICODE_CA       the CAs it chains to (default: the system's)
# Says what is wrong with a program's signature, if anything. Usage: authenticode FILE NAME
authenticode() {
    local file=$1 name=$2 ca=${BREVANTA_AUTHENTICODE_CA:-/etc/ssl/certs/ca-certificates.crt} dir leaf found=()
    # Called where a failure goes on to the next file: each step returns.
    dir=$(mktemp -d "$work/signature.XXXXXX")
    osslsigncode extract-signature -pem -in "$file" -out "$dir/signature.pem" >"$dir/log" 2>&1 ||
        wrong "$name" "not signed" || return
    osslsigncode verify -in "$file" -CAfile "$ca" -TSA-CAfile "$ca" >"$dir/log" 2>&1 ||
        { cat "$dir/log" >&2; wrong "$name" "its Authenticode signature does not verify"; } || return
    grep -q '^Timestamp Server Signature verification: ok' "$dir/log" ||
        wrong "$name" "its signature has no timestamp" || return
    # The one certificate that is no CA's is the signer's.
    openssl pkcs7 -in "$dir/signature.pem" -print_certs |
        awk -v dir="$dir" '/BEGIN CERTIFICATE/ { n++ } n { print > (dir "/cert" n ".pem") }' || return
    for leaf in "$dir"/cert*.pem; do
        openssl x509 -in "$leaf" -noout -ext basicConstraints 2>/dev/null | grep -q 'CA:TRUE' ||
            found+=("$(openssl x509 -in "$leaf" -noout -fingerprint -sha256 | sed 's/.*=//; s/://g')")
    done
    [ "${#found[@]}" = 1 ] && [ "${found[0]}" = "$pinned" ] ||
        wrong "$name" "signed by another certificate (SHA-256 ${found[*]}), not the project's ($pinned)"
}
signatures() {
    local pinned=${BREVANTA_AUTHENTICODE_SHA256:?the SHA-256 fingerprint of the project certificate} keyring machine ok=1
    pinned=$(tr -d ':' <<<"${pinned^^}")
    [ -f "$downloads/SHA256SUMS.asc" ] || wrong SHA256SUMS.asc "missing"
    keyring=$work/release-key.gpg
    # A home of its own: gpg makes one even to dearmor.
    mkdir -m 700 "$work/gnupg"
    GNUPGHOME=$work/gnupg gpg --batch --dearmor <"${BREVANTA_RELEASE_KEY:?the OpenPGP public key of the release}" >"$keyring"
    gpgv --keyring "$keyring" "$downloads/SHA256SUMS.asc" "$downloads/SHA256SUMS" >"$work/gpgv.log" 2>&1 ||
        { cat "$work/gpgv.log" >&2; wrong SHA256SUMS.asc "not a signature of SHA256SUMS by the release key" || ok=0; }
    if [ -d "$downloads/apt" ]; then
        for file in InRelease Release.gpg; do
            local signed=(--keyring "$keyring" "$downloads/apt/dists/stable/$file")
            [ "$file" = InRelease ] || signed+=("$downloads/apt/dists/stable/Release")
            gpgv "${signed[@]}" >"$work/gpgv.log" 2>&1 ||
                { cat "$work/gpgv.log" >&2; wrong "apt/dists/stable/$file" "not signed by the release key" || ok=0; }
        done
        gpgv --keyring "$downloads/apt/brevanta-archive-keyring.gpg" "$downloads/apt/dists/stable/InRelease" \
            >"$work/gpgv.log" 2>&1 || wrong apt/brevanta-archive-keyring.gpg "is not the key of the repository" || ok=0
    fi
    authenticode "$downloads/brevanta-$label-setup.exe" "brevanta-$label-setup.exe" || ok=0
    for machine in x86_64 i686; do
        unzip -q -d "$work/zip-$machine" "$downloads/brevanta-$label-windows-$machine.zip"
        authenticode "$work/zip-$machine"/*/brevanta.exe "brevanta-$label-windows-$machine.zip: brevanta.exe" || ok=0
    done
    # What the installer writes, as it writes it: silently, in a Wine prefix of its own.
    local prefix=$work/wine
    in_x_server 1024x768x24 env WINEPREFIX="$prefix" WINEDEBUG=-all sh -c '"$1" "$WINEPREFIX" 96 && wine "$2" /S' \
        sh "$ROOT/tests/windows/wine-prefix.sh" "$downloads/brevanta-$label-setup.exe" >"$work/wine.log" 2>&1 ||
        { cat "$work/wine.log" >&2; false; }
    WINEPREFIX=$prefix wineserver -w
    local installed=("$prefix"/drive_c/users/*/AppData/Local/Programs/Brevanta)
    for file in brevanta.exe uninstall.exe; do
        authenticode "${installed[0]}/$file" "brevanta-$label-setup.exe: the installed $file" || ok=0
    done
    WINEPREFIX=$prefix wineserver -k || true
    [ "$ok" = 1 ]
}
if [ -f "$downloads/SHA256SUMS.asc" ] || [ -f "$downloads/brevanta-$label-authenticode.tar" ]; then
    # The host's Wine runs the 32-bit installer in WoW64 mode.
    if found=$("$ROOT/scripts/wine-wow64.sh"); then export WINEDLLPATH=$found; fi
    check "The signatures" signatures
fi
[ "$files_only" = 0 ] || summary

for suite in bookworm trixie; do
    check "The Debian package on $suite" "$ROOT/scripts/fresh-root.sh" --bind "$ROOT" --bind "$downloads" \
        "$suite" -- "$ROOT/tests/qt/deb_install_test.sh" "$downloads/brevanta_${label}_amd64.deb"
done

# The APT repository, as a user adds it, in fresh Debian 12 and 13 roots,
# served over HTTP on 127.0.0.1: installed, then upgraded to a newer version
# published to it; and refused when signed by another key or changed. What is
# published is signed here with throwaway keys (a signed release's own
# signatures are checked above); the newer versions are the release's package
# under later versions.
repositories=$work/repositories
make_repositories() {
    local base next later deb=$downloads/brevanta_${label}_amd64.deb
    [ -d "$downloads/apt" ] || wrong apt "missing"
    base=${label%%~*}
    next=${base%.*}.$((${base##*.} + 1))
    later=${base%.*}.$((${base##*.} + 2))
    export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date +%s)}
    mkdir -p "$repositories"
    cp -a "$downloads/apt" "$repositories/1"
    for version in "$next" "$later"; do
        "$ROOT/tests/qt/newer_deb.sh" "$deb" "$version" "$work/debs" >/dev/null
    done
    "$ROOT/scripts/apt-repository.sh" "$repositories/2" "$work/debs/brevanta_${next}_amd64.deb"
    for repository in other-key changed; do
        "$ROOT/scripts/apt-repository.sh" "$repositories/$repository" "$work/debs/brevanta_${later}_amd64.deb"
    done
    local keys
    for keys in apt-keys apt-other; do
        "$ROOT/tests/release/throwaway-keys.sh" "$work/$keys" "$keys" >"$work/$keys.env"
    done
    (
        set -a
        source "$work/apt-keys.env"
        for repository in 1 2 changed; do
            "$ROOT/scripts/sign-apt-repository.sh" "$repositories/$repository"
        done
        source "$work/apt-other.env"
        "$ROOT/scripts/sign-apt-repository.sh" "$repositories/other-key"
    )
    for keys in apt-keys apt-other; do GNUPGHOME=$work/$keys/gnupg gpgconf --kill all; done
    local packages=$repositories/changed/dists/stable/main/binary-amd64/Packages
    # Its size as it was: only the checksum tells.
    sed -i 's/^Description: ./Description: X/' "$packages"
    gzip -9n <"$packages" >"$packages.gz"
    mkdir -p "$work/served"
    python3 "$ROOT/tests/release/http_server.py" "$work/served" "$work/http-port" &
    echo "$!" >"$work/http-pid"
    local tries=0
    until [ -s "$work/http-port" ] || [ $((tries += 1)) -gt 300 ]; do sleep 0.1; done
    [ -s "$work/http-port" ]
}
check "The APT repository, made for its checks" make_repositories
for suite in bookworm trixie; do
    check "The APT repository on $suite" "$ROOT/scripts/fresh-root.sh" --bind "$ROOT" --bind "$work" "$suite" -- \
        "$ROOT/tests/qt/apt_repository_test.sh" "$work/served" "$repositories" \
        "http://127.0.0.1:$(cat "$work/http-port" 2>/dev/null)/apt"
done

# The host's Wine, with its 32-bit DLLs for WoW64: Wine 8 runs no window of a
# 32-bit program in that mode, so there the installer's pages and the 32-bit
# program are checked in the i386 root only.
wine_environment=(env)
pages=()
wow64_windows=0
if found=$("$ROOT/scripts/wine-wow64.sh"); then
    wine_environment+=(WINEDLLPATH="$found")
    if "$ROOT/scripts/wine-wow64.sh" --windows >/dev/null; then
        wow64_windows=1
    else
        pages=(--silent-only)
    fi
else
    echo "$found" >&2
fi
root_run=()
if root=$("$ROOT/scripts/i386-root.sh"); then
    root_run=("$ROOT/scripts/i386-run.sh" "$root" --bind "$ROOT" --bind "$downloads" --
        env)
else
    echo "$root" >&2
    root_run=(false)
fi
check "The installer on 64-bit Windows" in_x_server_run "${wine_environment[@]}" \
    "$ROOT/tests/windows/installer_test.sh" "$downloads" x86_64 "${pages[@]}"
check "The installer on 32-bit Windows" in_x_server_run "${root_run[@]}" \
    "$ROOT/tests/windows/installer_test.sh" "$downloads" i686
check "The 64-bit zip" in_x_server_run "${wine_environment[@]}" \
    "$ROOT/tests/windows/zip_test.sh" "$downloads/brevanta-$label-windows-x86_64.zip" x86_64
if [ "$wow64_windows" = 1 ]; then
    check "The 32-bit zip on 64-bit Windows" in_x_server_run "${wine_environment[@]}" \
        "$ROOT/tests/windows/zip_test.sh" "$downloads/brevanta-$label-windows-i686.zip" i686
fi
check "The 32-bit zip on 32-bit Windows" in_x_server_run "${root_run[@]}" \
    "$ROOT/tests/windows/zip_test.sh" "$downloads/brevanta-$label-windows-i686.zip" i686

# The page from a folder of the kind users have, in the three engines.
folder="$work/下载 的文件"
mkdir -p "$folder"
cp "$downloads/brevanta-$label.html" "$folder/"
install_web_test_modules "$work/npm"
page() {
    grep -qF 'Third-party notices for the Brevanta page' "$folder/brevanta-$label.html"
    NODE_PATH=$work/npm/node_modules BREVANTA_PAGE="$folder/brevanta-$label.html" BREVANTA_ENGINE=$1 \
        in_x_server_run node "$ROOT/tests/web/page_test.cjs"
}
for engine in chromium firefox webkit; do
    check "The page in $engine" page "$engine"
done

# The tarball alone, unpacked where users unpack, builds the same downloads,
# in another caller's environment.
rebuild() {
    mkdir -p "$work/源码 目录" "$work/environment"
    (
        another_callers_environment "$work/environment"
        tar -C "$work/源码 目录" -xJf "$downloads/brevanta-$label.tar.xz"
        # Made with no git: the release is the version's, without the tarball.
        "$work/源码 目录"/*/scripts/release.sh
    ) >"$work/rebuild.log" 2>&1 || { tail -n 40 "$work/rebuild.log" >&2; false; }
    local tree=("$work/源码 目录"/*)
    local built
    built=$(dirname "$(find "${tree[0]}/dist" -name SHA256SUMS)")
    diff <(grep -v '\.tar\.xz$' "$downloads/SHA256SUMS" | sed "s/$label/LABEL/g") \
        <(sed "s/$(basename "$built")/LABEL/g" "$built/SHA256SUMS")
}
check "The source tarball builds the same downloads" rebuild

summary
