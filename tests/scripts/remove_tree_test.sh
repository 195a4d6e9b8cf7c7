#!/usr/bin/env bash
# remove_tree (scripts/common.sh) never deletes through a mount, whatever the
# characters of the path it is under: a folder is bound inside folders whose
# names have a space, Chinese characters, a tab, a line end and a backslash,
# and none is removed, nor any file in what is bound; a folder with nothing
# mounted in it, of the same names, is removed. Root only: the binds are made
# in a mount namespace of the test's own, and the work folder is removed from
# outside it. Usage: remove_tree_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
needs_root "mounting needs root"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
if [ "${1:-}" != --inside ]; then
    in_private_mounts "$work" "$0" --inside "$work"
    exit
fi
dir=$2

names=("rt 中文" "制表	符" "换
行" 'back\slash' "plain")
mkdir "$dir/bound"
touch "$dir/bound/kept"
for name in "${names[@]}"; do
    mkdir -p "$dir/$name/inner/at" "$dir/$name-empty/inner"
    touch "$dir/$name-empty/inner/file"
    mount --bind "$dir/bound" "$dir/$name/inner/at"
    code=0
    remove_tree "$dir/$name" 2>"$work/err" || code=$?
    [ "$code" = 1 ] || fail "remove_tree went into '$name', which has a mount inside (status $code)"
    grep -qF 'something is mounted inside it' "$work/err" || fail "remove_tree did not say why it left '$name': $(cat "$work/err")"
    [ -e "$dir/bound/kept" ] || fail "remove_tree deleted a file through the mount in '$name'"
    remove_tree "$dir/$name/inner/at" 2>/dev/null && fail "remove_tree removed the mount point itself in '$name'"
    remove_tree "$dir/$name-empty" || fail "remove_tree did not remove '$name-empty', which has no mount"
    [ ! -e "$dir/$name-empty" ] || fail "'$name-empty' is still there"
    umount "$dir/$name/inner/at"
    remove_tree "$dir/$name" || fail "remove_tree did not remove '$name' once its mount had gone"
done
echo "1 passed, 0 failed"
