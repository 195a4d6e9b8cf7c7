#!/usr/bin/env bash
# Writes the winget manifest of a release, from its SHA256SUMS, into
# DIST/winget/, laid out as the winget-pkgs repository wants it: the installer
# for both machines, per user, silent with /S. The installer is to be published
# at BREVANTA_DOWNLOAD_URL (by default https://brevanta.github.io/download/VERSION);
# after signing, write it again from the signed release's SHA256SUMS.
# Usage: scripts/winget-manifest.sh DIST VERSION [LABEL]
set -euo pipefail

dist=${1:?usage: winget-manifest.sh DIST VERSION [LABEL]}
version=${2:?usage: winget-manifest.sh DIST VERSION [LABEL]}
label=${3:-$version}
url=${BREVANTA_DOWNLOAD_URL:-https://brevanta.github.io/download/$version}/brevanta-$label-setup.exe
sha=$(awk -v f="brevanta-$label-setup.exe" '$2 == f || $2 == "*" f { print toupper($1) }' "$dist/SHA256SUMS")
[ -n "$sha" ] || { echo "winget-manifest.sh: SHA256SUMS lists no brevanta-$label-setup.exe" >&2; exit 1; }

id=Brevanta.Brevanta
dir=$dist/winget/manifests/b/Brevanta/Brevanta/$version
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
