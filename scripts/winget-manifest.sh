#!/usr/bin/env bash
# Writes the winget manifest of a release, from its SHA256SUMS, into
# DIST/winget/, laid out as the winget-pkgs repository wants it: the installer
# for both machines, per user, silent with /S. Its version is the release's
# LABEL: the version, or a snapshot's, which sorts before it. The installer's
# address is BREVANTA_DOWNLOAD_URL, the folder it is published in, which must be
# set: no address is made up. After signing, write it again from the signed
# release's SHA256SUMS.
# Usage: BREVANTA_DOWNLOAD_URL=https://… scripts/winget-manifest.sh DIST LABEL
set -euo pipefail

usage="usage: BREVANTA_DOWNLOAD_URL=https://… winget-manifest.sh DIST LABEL"
dist=${1:?$usage}
version=${2:?$usage}
[ -n "${BREVANTA_DOWNLOAD_URL:-}" ] ||
    { echo "winget-manifest.sh: BREVANTA_DOWNLOAD_URL names no folder to download the installer from" >&2; exit 1; }
url=${BREVANTA_DOWNLOAD_URL%/}/brevanta-$version-setup.exe
sha=$(awk -v f="brevanta-$version-setup.exe" '$2 == f || $2 == "*" f { print toupper($1) }' "$dist/SHA256SUMS")
[ -n "$sha" ] || { echo "winget-manifest.sh: SHA256SUMS lists no brevanta-$version-setup.exe" >&2; exit 1; }

id=Brevanta.Brevanta
dir=$dist/winget/manifests/b/Brevanta/Brevanta/$version
rm -rf "$dist/winget"
mkdir -p "$dir"
header() { echo "# yaml-language-server: \$schema=https://aka.ms/winget-manifest.$1.1.6.0.schema.json"; }
{
    header version
    echo "PackageIdentifier: $id"
    echo "PackageVersion: $version"
    echo "DefaultLocale: zh-CN"
    echo "ManifestType: version"
    echo "ManifestVersion: 1.6.0"
} >"$dir/$id.yaml"
{
    header installer
    echo "PackageIdentifier: $id"
    echo "PackageVersion: $version"
    echo "InstallerType: nullsoft"
    echo "Scope: user"
    echo "UpgradeBehavior: install"
    echo "ProductCode: Brevanta"
    echo "Installers:"
    for architecture in x86 x64; do
        echo "  - Architecture: $architecture"
        echo "    InstallerUrl: $url"
        echo "    InstallerSha256: $sha"
    done
    echo "ManifestType: installer"
    echo "ManifestVersion: 1.6.0"
} >"$dir/$id.installer.yaml"
{
    header defaultLocale
    echo "PackageIdentifier: $id"
    echo "PackageVersion: $version"
    echo "PackageLocale: zh-CN"
    echo "Publisher: The Brevanta developers"
    echo "PackageName: Brevanta"
    echo "PackageUrl: https://brevanta.github.io"
    echo "License: MIT"
    echo "ShortDescription: 一键生成 Flash 按钮的 ActionScript 3.0 点击事件代码"
    echo "ManifestType: defaultLocale"
    echo "ManifestVersion: 1.6.0"
} >"$dir/$id.locale.zh-CN.yaml"
