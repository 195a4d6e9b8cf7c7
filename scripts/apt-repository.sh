#!/usr/bin/env bash
# Makes an APT repository in DIR that holds the Debian package DEB, as Debian's
# tools lay one out: the pool, and the suite "stable" with its one component
# "main", whose Packages and Release apt-ftparchive writes, dated
# SOURCE_DATE_EPOCH, so that the same package gives the same bytes.
# scripts/sign-apt-repository.sh signs it. Users add it as
#   Types: deb
#   URIs: https://…/apt
#   Suites: stable
#   Components: main
#   Signed-By: /usr/share/keyrings/brevanta-archive-keyring.gpg
# Usage: scripts/apt-repository.sh DIR DEB
set -euo pipefail

dir=$(realpath -m "${1:?usage: apt-repository.sh DIR DEB}")
deb=$(realpath "${2:?usage: apt-repository.sh DIR DEB}")
: "${SOURCE_DATE_EPOCH:?the time the release was made}"
rm -rf "$dir"
mkdir -p "$dir/pool/main/b/brevanta" "$dir/dists/stable/main/binary-amd64"
cp "$deb" "$dir/pool/main/b/brevanta/"
cd "$dir"
apt-ftparchive packages pool >dists/stable/main/binary-amd64/Packages
gzip -9n <dists/stable/main/binary-amd64/Packages >dists/stable/main/binary-amd64/Packages.gz
field=APT::FTPArchive::Release
apt-ftparchive -o "$field::Origin=Brevanta" -o "$field::Label=Brevanta" -o "$field::Suite=stable" \
    -o "$field::Codename=stable" -o "$field::Architectures=amd64" -o "$field::Components=main" \
    -o "$field::Description=Brevanta, from its developers" \
    -o "$field::Date=$(LC_ALL=C date -u -d "@$SOURCE_DATE_EPOCH" -R)" \
    release dists/stable >"$dir/Release.new"
mv "$dir/Release.new" dists/stable/Release
