#!/usr/bin/env bash
# Signs the release in DIST that scripts/release.sh made, with the maintainer's
# keys, as a step of its own after the reproducible build:
#   - Authenticode (scripts/authenticode.sh) on both programs, in the zips and
#     in the installer, on the uninstaller the installer writes, and on the
#     installer: the Windows downloads are made again from this tree, signed,
#     once the unsigned ones it makes have been found to be DIST's very bytes;
#   - the signatures, detached, in brevanta-LABEL-authenticode.tar, with
#     which scripts/release.sh --signatures makes the same signed bytes from
#     any clone;
#   - the APT repository (apt/): InRelease and Release.gpg, and the archive
#     key as the keyring file apt/brevanta-archive-keyring.gpg;
#   - SHA256SUMS written again over the signed files, and signed with OpenPGP
#     as SHA256SUMS.asc; the winget manifest written again from it, where
#     BREVANTA_DOWNLOAD_URL names where the installer is published.
# The keys come from the environment: those of scripts/authenticode.sh, and
# BREVANTA_GPG_KEY, the OpenPGP key's id in gpg's keyring (GNUPGHOME), which
# signs SHA256SUMS and the APT repository alike.
# Check the result with scripts/verify-release.sh DIST.
# Usage: scripts/sign-release.sh DIST
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

dist=$(realpath "${1:?usage: sign-release.sh DIST}")
install_missing "${WINDOWS_BUILD_PACKAGES[@]}" "${SIGN_PACKAGES[@]}"
: "${BREVANTA_GPG_KEY:?the OpenPGP key that signs SHA256SUMS}"
setups=("$dist"/brevanta-*-setup.exe)
[ -f "${setups[0]}" ] || { echo "sign-release.sh: no installer in $dist" >&2; exit 1; }
label=$(basename "${setups[0]}" -setup.exe)
label=${label#brevanta-}
release_environment
windows=("brevanta-$label-setup.exe" "brevanta-$label-windows-x86_64.zip" "brevanta-$label-windows-i686.zip")
work=$(mktemp -d)
trap 'remove_tree "$work"' EXIT

echo "=== The unsigned Windows downloads, again" >&2
"$ROOT/scripts/build-windows.sh" "$work/unsigned" "$label" >/dev/null
for file in "${windows[@]}"; do
    cmp -s "$work/unsigned/$file" "$dist/$file" ||
        { echo "sign-release.sh: this tree does not make $dist's $file: sign only what was verified" >&2; exit 1; }
done
echo "=== Signed" >&2
BREVANTA_AUTHENTICODE=sign BREVANTA_SIGNATURES=$work/signatures \
    "$ROOT/scripts/build-windows.sh" "$work/signed" "$label" >/dev/null
signatures_tar "$work/signatures" "$work/signed/brevanta-$label-authenticode.tar"

cp "$work/signed"/* "$dist/"
if [ -d "$dist/apt" ]; then
    "$ROOT/scripts/sign-apt-repository.sh" "$dist/apt"
fi
(cd "$dist" && sha256sum -- brevanta* >SHA256SUMS)
gpg --batch --yes --local-user "$BREVANTA_GPG_KEY" --armor --detach-sign --output "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS"
if [ -n "${BREVANTA_DOWNLOAD_URL:-}" ]; then
    "$ROOT/scripts/winget-manifest.sh" "$dist" "$label"
fi
echo "Signed $dist"
