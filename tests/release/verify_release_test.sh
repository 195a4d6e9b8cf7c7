#!/usr/bin/env bash
# scripts/verify-release.sh --files-only on a small release of its own: it
# passes the release as made, and each break of a download makes it fail,
# naming the file.
# Usage: verify_release_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)

release=$work/release/1.2.0.0
make_release() {
    rm -rf "$release"
    mkdir -p "$release"
    printf 'source' >"$release/brevanta-1.2.0.0.tar.xz"
    printf 'installer' >"$release/brevanta-1.2.0.0-setup.exe"
    printf 'page' >"$release/brevanta-1.2.0.0.html"
    (cd "$release" && sha256sum -- brevanta* >SHA256SUMS)
    BREVANTA_DOWNLOAD_URL=https://downloads.invalid/1.2.0.0 "$scripts/winget-manifest.sh" "$release" 1.2.0.0
}
manifest=$release/winget/manifests/b/Brevanta/Brevanta/1.2.0.0/Brevanta.Brevanta.installer.yaml

# Each break, and what the check must then say.
flip_byte() { printf 'Installer' | dd of="$release/brevanta-1.2.0.0-setup.exe" conv=notrunc status=none; }
remove_page() { rm "$release/brevanta-1.2.0.0.html"; }
add_unlisted() { printf 'extra' >"$release/brevanta-1.2.0.0-extra.exe"; }
other_manifest() { sed -i 's/InstallerSha256: ./InstallerSha256: 0/' "$manifest"; }
other_version() { sed -i 's/^PackageVersion: .*/PackageVersion: 1.2.0.1/' "$manifest"; }
cases=(
    "flip_byte|brevanta-1.2.0.0-setup.exe: its checksum is not the one in SHA256SUMS"
    "remove_page|brevanta-1.2.0.0.html: listed in SHA256SUMS, but missing"
    "add_unlisted|brevanta-1.2.0.0-extra.exe: not listed in SHA256SUMS"
    "other_manifest|Brevanta.Brevanta.installer.yaml: names another installer's checksum"
    "other_version|Brevanta.Brevanta.installer.yaml: is not of version 1.2.0.0"
)

make_release
"$scripts/verify-release.sh" --files-only "$release" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; fail "the release as made did not pass"; }
grep -qx 'SHA256SUMS and the winget manifest: passed' "$work/log" || fail "the summary does not say passed"
for case in "${cases[@]}"; do
    make_release
    "${case%%|*}"
    code=0
    "$scripts/verify-release.sh" --files-only "$release" >"$work/log" 2>&1 || code=$?
    [ "$code" != 0 ] || { cat "$work/log" >&2; fail "${case%%|*}: passed"; }
    grep -qF -- "${case#*|}" "$work/log" || { cat "$work/log" >&2; fail "${case%%|*}: not said: ${case#*|}"; }
    grep -qx 'SHA256SUMS and the winget manifest: FAILED' "$work/log" || fail "${case%%|*}: the summary does not say FAILED"
done
echo "1 passed, 0 failed"
