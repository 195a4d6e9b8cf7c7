#!/usr/bin/env bash
# Checks a portable zip of the release as its user receives it: one folder,
# brevanta-VERSION-windows-MACHINE, that holds the program, the licence and the third-party notices, with Windows line
# ends; the program is a Windows program for MACHINE, and, run from where the
# zip was unpacked, it opens its window, and its 退出 ends it. Run it in an X
# server under a Wine that runs programs of MACHINE.
# Usage: zip_test.sh ZIP MACHINE (x86_64 or i686)
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/winelib.sh"
export LC_ALL=C.UTF-8

zip=$1
machine=$2
folder=brevanta-$(table .version)-windows-$machine
unzip -q "$zip" -d "$work/unpacked"
(cd "$work/unpacked" && find . | sort) >"$work/files"
diff <(printf '%s\n' . "./$folder" "./$folder/LICENSE.txt" "./$folder/THIRD-PARTY-NOTICES.txt" \
    "./$folder/brevanta.exe") "$work/files" || fail "the zip holds other files"
# In the words of file 5.44 (Debian 12) and of 5.46 (Debian 13), which puts
# "for MS Windows 5.02" in the middle.
case $machine in
x86_64) format='^PE32\+ executable .*\(GUI\).* x86-64' ;;
i686) format='^PE32 executable .*\(GUI\).* Intel (80386|i386)' ;;
*) fail "no machine $machine" ;;
esac
file -b "$work/unpacked/$folder/brevanta.exe" >"$work/format"
grep -qE "$format" "$work/format" || fail "brevanta.exe is no $machine GUI program: $(cat "$work/format")"
for notice in 'Permission is hereby granted' 'mingw-w64 project' 'Lucent Technologies' 'Lockless Inc.'; do
    grep -qF "$notice" "$work/unpacked/$folder/THIRD-PARTY-NOTICES.txt" || fail "the notices lack '$notice'"
done
grep -qF "$(table .publisher)" "$work/unpacked/$folder/LICENSE.txt" || fail "the licence is not Brevanta's"
for text in LICENSE.txt THIRD-PARTY-NOTICES.txt; do
    [ "$(grep -c $'\r$' "$work/unpacked/$folder/$text")" = "$(wc -l <"$work/unpacked/$folder/$text")" ] ||
        fail "$text has lines without CR LF"
done

fresh_prefix
cd "$work/unpacked/$folder"
runs_and_exits "$folder/brevanta.exe" wine "$work/unpacked/$folder/brevanta.exe"
echo "1 passed, 0 failed"
