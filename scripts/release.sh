#!/usr/bin/env bash
# Installs what is missing and builds the whole release of the version at the
# top of CHANGELOG.md into dist/VERSION/, which it replaces once all is made: the source tarball, the Debian
# package and an APT repository that holds it (apt/), the Windows installer and
# portable zips, the page, the release notes,
# SHA256SUMS over all of them, and the winget manifest written from it. The same
# commit gives the same bytes, from any clone, whatever the umask, time zone and
# locale. A tree with uncommitted changes is refused; --snapshot builds it all
# the same, as VERSION~snapshot.DATE.TREE, which sorts before VERSION. From the
# source tarball, where there is no git, it builds every download but the
# tarball itself.
# --signatures gives the Windows programs, their uninstaller and installer the
# Authenticode signatures that scripts/sign-release.sh detached, and makes the
# signed release's bytes; its SHA256SUMS is then the signed one's.
# Check the result with scripts/verify-release.sh dist/VERSION.
# Usage: scripts/release.sh [--snapshot] [--signatures brevanta-LABEL-authenticode.tar]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

usage="usage: scripts/release.sh [--snapshot] [--signatures brevanta-LABEL-authenticode.tar]"
snapshot=0 signatures=
while [ $# -gt 0 ]; do
    case $1 in
    --snapshot) snapshot=1 && shift ;;
    --signatures) signatures=$(realpath "${2:?$usage}") && shift 2 ;;
    *) echo "$usage" >&2 && exit 2 ;;
    esac
done
install_missing "${RELEASE_PACKAGES[@]}"
version=$(release_version)
label=$version
commit=
if in_git_checkout "$ROOT"; then
    commit=$(git -C "$ROOT" rev-parse HEAD)
    if [ "$snapshot" = 0 ] && [ -n "$(git -C "$ROOT" status --porcelain)" ]; then
        git -C "$ROOT" status --short >&2
        echo "release.sh: the tree has uncommitted changes; commit them, or make a --snapshot" >&2
        exit 1
    fi
    SOURCE_DATE_EPOCH=$(git -C "$ROOT" log -1 --format=%ct HEAD)
    export SOURCE_DATE_EPOCH
    if [ "$snapshot" = 1 ]; then
        # The tree as it is, with the last commit's time: the same tree gives
        # the same label and bytes whenever it is built.
        commit=$(snapshot_commit)
        label=$(snapshot_label "$version" "$commit")
    fi
else
    [ "$snapshot" = 0 ] || label=$version~snapshot
    echo "Building from the source tarball: every download but the tarball itself" >&2
fi
release_environment

# Runs in one checkout take turns, as they share its build folders. The
# release is made beside its folder and takes its place when whole: a run that
# fails leaves no folder that looks like a release.
mkdir -p "$ROOT/dist"
exec 8>"$ROOT/dist/.lock"
flock -n 8 || { echo "Another release.sh runs in this checkout; waiting for it" >&2; flock 8; }
final=$ROOT/dist/$label
dist=$(mktemp -d "$ROOT/dist/.$label.XXXXXX")
chmod 755 "$dist"
work=$(mktemp -d)
trap 'remove_tree "$work"; remove_tree "$dist"' EXIT

if [ -n "$commit" ]; then
    echo "=== The source" >&2
    # xz with one thread: the same bytes whatever the number of cores.
    # With no configuration of the user's or the system's (tar.umask, line
    # ends, filters): the tree's own .gitattributes alone.
    GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1 git -C "$ROOT" -c tar.umask=0002 -c core.autocrlf=false archive --format=tar --prefix="brevanta-$label/" "$commit" |
        xz -9 --threads=1 >"$dist/brevanta-$label.tar.xz"
fi

echo "=== The Debian package" >&2
# Built on Debian 12, it installs on 12 and on 13; built on 13, on 13 only.
if [ "$(. /etc/os-release && echo "${ID:-} ${VERSION_ID:-}")" = "debian 12" ]; then
    "$ROOT/scripts/build-deb.sh" "$dist" "$label" >/dev/null
else
    mkdir "$work/source"
    if [ -n "$commit" ]; then
        tar -C "$work/source" --strip-components=1 -xJf "$dist/brevanta-$label.tar.xz"
    else
        copy_source "$ROOT" "$work/source"
    fi
    "$ROOT/scripts/fresh-root.sh" --bind "$work" --bind "$dist" \
        --env "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH" bookworm -- \
        "$work/source/scripts/build-deb.sh" "$dist" "$label" >/dev/null
fi

# Its APT repository, which the signing step signs.
"$ROOT/scripts/apt-repository.sh" "$dist/apt" "$dist/brevanta_${label}_amd64.deb"

echo "=== The Windows installer and programs" >&2
if [ -n "$signatures" ]; then
    [ "$(basename "$signatures")" = "brevanta-$label-authenticode.tar" ] ||
        { echo "release.sh: $signatures are not the signatures of $label" >&2; exit 1; }
    mkdir "$work/signatures"
    tar -C "$work/signatures" -xf "$signatures"
    cp "$signatures" "$dist/"
    export BREVANTA_AUTHENTICODE=attach BREVANTA_SIGNATURES=$work/signatures
fi
"$ROOT/scripts/build-windows.sh" "$dist" "$label" >/dev/null
echo "=== The page" >&2
"$ROOT/scripts/build-web.sh" "$dist" "$label" >/dev/null
cmake -DNOTES="$dist/brevanta-$label-release-notes.md" -P "$ROOT/resources/changelog.cmake"

(cd "$dist" && sha256sum -- brevanta* >SHA256SUMS)
if [ -n "${BREVANTA_DOWNLOAD_URL:-}" ]; then
    "$ROOT/scripts/winget-manifest.sh" "$dist" "$label"
else
    echo "No winget manifest: BREVANTA_DOWNLOAD_URL names no folder the installer is published in" >&2
fi
remove_tree "$final"
mv -T "$dist" "$final"
echo "Wrote $final:"
(cd "$final" && find . -type f | sort | sed 's|^\./|  |')
