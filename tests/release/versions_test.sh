#!/usr/bin/env bash
# The version a user sees comes from CHANGELOG.md's newest heading: one not of
# the form stops the build, quoting it. A snapshot's label is the same for the
# same tree whenever it is made, untracked files and all, and sorts before the
# release it leads to and after older snapshots, in Debian's and AppStream's
# order. The package, its changelog, the manual page, AppStream, the Windows
# programs' version strings and the winget manifest show that label.
# Usage: versions_test.sh SOURCE_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
source_dir=$(realpath "$1")
version=$(table .version)

# --- the newest heading, above the release's ---
headings=(
    "## 1.3.0.0 (2027-01-05)|1.3.0.0"
    "## 1.3.0 (2027-01-05)|"
    "## 1.3.0.0 (2027-1-5)|"
    "## 1.3.0.0 (2027-13-05)|"
    "## 1.3.0.0  (2027-01-05)|"
    "## v1.3.0.0 (2027-01-05)|"
)
for case in "${headings[@]}"; do
    heading=${case%|*} expected=${case#*|}
    printf '# Changelog\n\nText.\n\n%s\n\n- New.\n\n## 1.2.0.0 (2026-12-19)\n\n- Old.\n' "$heading" >"$work/CHANGELOG.md"
    code=0
    cmake -DCHANGELOG="$work/CHANGELOG.md" -DPRINT=VERSION -P "$source_dir/resources/changelog.cmake" \
        >"$work/out" 2>"$work/err" || code=$?
    if [ -n "$expected" ]; then
        [ "$code" = 0 ] && [ "$(cat "$work/out")" = "$expected" ] || fail "'$heading' gave '$(cat "$work/out" "$work/err")'"
    else
        [ "$code" != 0 ] || fail "'$heading' was taken, as $(cat "$work/out")"
        grep -qxF "    $heading" "$work/err" || fail "'$heading': the error does not quote it: $(cat "$work/err")"
    fi
done

# --- a snapshot's label, in a clone of its own ---
git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 || fail "$source_dir is no git checkout"
clone=$work/clone
git clone -q --no-hardlinks "$source_dir" "$clone"
# This tree's scripts, on the clone.
label() { (source "$source_dir/scripts/common.sh" && ROOT=$clone && snapshot_label "$version" "$(snapshot_commit)"); }
clean=$(label)
[[ $clean =~ ^${version//./\\.}~snapshot\.[0-9]{14}\.[0-9a-f]{12}$ ]] || fail "the label is $clean"
echo 'A file of my own' >"$clone/notes.txt"
untracked=$(label)
[ "$untracked" != "$clean" ] || fail "an untracked file leaves the label as it was"
sleep 1
[ "$(TZ=Asia/Shanghai label)" = "$untracked" ] || fail "the same tree gave another label later"
dpkg --compare-versions "$untracked" lt "$version" || fail "$untracked does not sort before $version for Debian"
dpkg --compare-versions "$untracked" gt 1.1.9.9 || fail "$untracked does not sort after 1.1.9.9 for Debian"
[ "$(appstreamcli vercmp "$untracked" "$version")" = "$untracked << $version" ] ||
    fail "$untracked does not sort before $version for AppStream"
git -C "$clone" add notes.txt
GIT_COMMITTER_DATE="$(git -C "$clone" log -1 --format=%ct) +0000" git -C "$clone" -c user.name=t -c user.email=t \
    commit -q -m later --date=now
GIT_COMMITTER_DATE="$(($(git -C "$clone" log -1 --format=%ct) + 60)) +0000" git -C "$clone" -c user.name=t \
    -c user.email=t commit -q --allow-empty -m 'a minute later'
later=$(label)
dpkg --compare-versions "$later" gt "$untracked" || fail "the later snapshot $later does not sort after $untracked"

# --- what each format shows, as configured ---
for shown in "$version" "$untracked"; do
    cmake -S "$source_dir" -B "$work/build" -G Ninja -DBUILD_TESTING=OFF \
        -DBREVANTA_SNAPSHOT="${shown#"$version"}" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "$shown: configure"; }
    build=$work/build
    expect() {
        grep -qF -- "$2" "$build/$1" || fail "$shown: $1 does not show: $2"
    }
    expect CPackConfig.cmake "set(CPACK_PACKAGE_VERSION \"$shown\")"
    expect resources/changelog "brevanta ($shown) unstable; urgency=medium"
    expect resources/brevanta.1 "\"Brevanta $shown\""
    expect resources/io.github.brevanta.Brevanta.metainfo.xml "<release version=\"$shown\""
    expect resources/brevanta.rc "VALUE \"ProductVersion\", \"$shown\""
    expect resources/brevanta.rc "VALUE \"FileVersion\", \"$shown\""
    expect resources/brevanta.rc "FILEVERSION ${version//./,}"
    rm -rf "$build"
done
code=0
cmake -S "$source_dir" -B "$work/build" -G Ninja -DBUILD_TESTING=OFF -DBREVANTA_SNAPSHOT=-rc1 >"$work/log" 2>&1 || code=$?
[ "$code" != 0 ] || fail "a suffix that is no snapshot's was taken"

# --- winget: the label, at an address that must be given ---
mkdir "$work/release"
printf 'x' >"$work/release/brevanta-$untracked-setup.exe"
(cd "$work/release" && sha256sum -- brevanta* >SHA256SUMS)
code=0
env -u BREVANTA_DOWNLOAD_URL "$source_dir/scripts/winget-manifest.sh" "$work/release" "$untracked" 2>"$work/err" || code=$?
[ "$code" != 0 ] && grep -q BREVANTA_DOWNLOAD_URL "$work/err" || fail "a manifest was written with no address given"
BREVANTA_DOWNLOAD_URL=https://downloads.invalid/b/ "$source_dir/scripts/winget-manifest.sh" "$work/release" "$untracked"
manifest=$work/release/winget/manifests/b/Brevanta/Brevanta/$untracked/Brevanta.Brevanta.installer.yaml
grep -qx "PackageVersion: $untracked" "$manifest" || fail "the manifest's version is not $untracked"
grep -qx "    InstallerUrl: https://downloads.invalid/b/brevanta-$untracked-setup.exe" "$manifest" ||
    fail "the manifest's address is not the one given"
echo "1 passed, 0 failed"
