#!/usr/bin/env bash
# Makes, from the release's Debian package, a package of a later VERSION, as
# the next release would be to an APT repository: the same files, with its
# control's version and a changelog entry of its own on top.
# Usage: newer_deb.sh DEB VERSION OUT_DIR (writes OUT_DIR/brevanta_VERSION_amd64.deb)
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"

deb=$1 version=$2 out=$3
dpkg-deb --raw-extract "$deb" "$work/package"
sed -i "s/^Version: .*/Version: $version/" "$work/package/DEBIAN/control"
changelog=$work/package/usr/share/doc/brevanta/changelog.gz
{
    printf 'brevanta (%s) unstable; urgency=medium\n\n  * A later release, made by the tests.\n\n' "$version"
    printf ' -- The Brevanta developers <brevanta@users.noreply.github.com>  %s\n\n' "$(LC_ALL=C date -u -R)"
    zcat "$changelog"
} | gzip -9n >"$work/changelog.gz"
mv "$work/changelog.gz" "$changelog"
(cd "$work/package" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | xargs -0 md5sum) >"$work/package/DEBIAN/md5sums"
mkdir -p "$out"
dpkg-deb --root-owner-group -Zgzip --build "$work/package" "$out/brevanta_${version}_amd64.deb" >/dev/null
echo "$out/brevanta_${version}_amd64.deb"
