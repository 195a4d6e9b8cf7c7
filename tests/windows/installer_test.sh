#!/usr/bin/env bash
# Installs the release's Windows installer as a user would, in a fresh Wine
# prefix of its own, and checks it against the portable zip of MACHINE, the
# program this Windows must get (x86_64 on 64-bit Windows, i686 on 32-bit):
# silently (/S); then again over that copy, through its pages with real keys;
# the Start menu shortcut starts the program, whose 退出 ends it; the Apps &
# features entry is right; and the uninstaller removes every file and key that
# the installer made. Run it in an X server under the Wine of that Windows: the
# host's 64-bit Wine, or the i386 root's 32-bit Wine. --silent-only leaves the
# pages out, where this Wine cannot draw them.
# Usage: installer_test.sh DIR MACHINE [--silent-only]
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/winelib.sh"
export LC_ALL=C.UTF-8

dir=$1
machine=$2
pages=1
[ "${3:-}" != --silent-only ] || pages=0
setups=("$dir"/brevanta-*-setup.exe)
zips=("$dir"/brevanta-*-windows-"$machine".zip)
[ ${#setups[@]} = 1 ] && [ -f "${setups[0]}" ] || fail "not one installer in $dir"
[ ${#zips[@]} = 1 ] && [ -f "${zips[0]}" ] || fail "not one $machine zip in $dir"
setup=${setups[0]}
product=$(table .product)
key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"

fresh_prefix
unzip -q "${zips[0]}" -d "$work/zip"
portable=("$work"/zip/*)

# A Windows folder by its environment variable, as a Unix path.
unix_path() { winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"; }
folder="$(unix_path LOCALAPPDATA)/Programs/$product"
shortcut="$(unix_path APPDATA)/Microsoft/Windows/Start Menu/Programs/$product.lnk"
temp=$(realpath "$(unix_path TEMP)")

# Every file and folder of the prefix's users and every registry key of the
# user, but those of Windows' temporary folder, where the uninstaller runs.
snapshot() {
    wineserver -w
    (cd "$WINEPREFIX/drive_c" && find users ProgramData | sort | grep -vF "${temp#"$(realpath "$WINEPREFIX/drive_c")/"}")
    wine reg export HKCU "$work/hkcu.reg" /y >/dev/null
    iconv -f UTF-16LE -t UTF-8 "$work/hkcu.reg" | tr -d '\r' | grep '^\[' | sort
}
# The key that holds the entries of Apps & features is Windows' own.
wine reg add "${key%\\*}" /f >/dev/null
snapshot >"$work/before"

# What the installer put there is the program of the zip, with its licence and
# notices, the uninstaller, a shortcut and an entry in Apps & features.
expect_installed() {
    local step=$1 file value
    (cd "$folder" && ls -1) >"$work/files"
    diff <(printf '%s\n' LICENSE.txt THIRD-PARTY-NOTICES.txt brevanta.exe uninstall.exe) "$work/files" ||
        fail "$step: the installed files differ"
    for file in brevanta.exe LICENSE.txt THIRD-PARTY-NOTICES.txt; do
        cmp "$folder/$file" "${portable[0]}/$file" || fail "$step: $file is not the $machine zip's"
    done
    [ -f "$shortcut" ] || fail "$step: no Start menu shortcut"
    wine reg query "$key" | tr -d '\r' >"$work/entry" || fail "$step: no entry in Apps & features"
    for value in "DisplayName    REG_SZ    $product" "DisplayVersion    REG_SZ    $(table .version)" \
        "Publisher    REG_SZ    $(table .publisher)" \
        "DisplayIcon    REG_SZ    \"$(winepath -w "$folder/brevanta.exe")\",0" \
        "UninstallString    REG_SZ    \"$(winepath -w "$folder/uninstall.exe")\"" \
        "QuietUninstallString    REG_SZ    \"$(winepath -w "$folder/uninstall.exe")\" /S" \
        'NoModify    REG_DWORD    0x1' 'NoRepair    REG_DWORD    0x1' 'EstimatedSize    REG_DWORD'; do
        grep -qF "$value" "$work/entry" || { cat "$work/entry" >&2; fail "$step: the entry lacks $value"; }
    done
}

wine "$setup" /S
wineserver -w
expect_installed "silent"

# The shortcut starts the installed program; its 退出 ends it.
runs_and_exits "Programs\\$product\\brevanta.exe" wine start /unix "$shortcut"

# Again, over that copy, through the pages: Enter takes each page's default
# button (I agree, Install, Close), as it would for the user.
if [ "$pages" = 1 ]; then
    title="$product $(table .version) "
    on_page() {
        win=$(window_named "^$title")
        [ -n "$win" ] && [ "$(xdotool getwindowname "$win")" = "$title$1" ]
    }
    wine "$setup" &
    while IFS= read -r page; do
        wait_for 60 on_page "$page" ||
            fail "the installer did not come to its page '$page' (it shows '$(xdotool getwindowname "$win" 2>/dev/null)')"
        xdotool windowactivate --sync "$win"
        xdotool key Return
    done < <(jq -r '.installerPages.captions[]' "$TABLE")
    gone() { [ -z "$(window_named "^$title")" ]; }
    wait_for 60 gone || fail "the installer stayed open after its last page"
    wineserver -w
    expect_installed "through the pages"
fi

# The uninstaller copies itself away and goes on from there.
wine "$folder/uninstall.exe" /S
removed() { [ ! -e "$folder" ] && [ ! -e "$shortcut" ]; }
wait_for 60 removed || fail "left behind: $(ls -A "$folder" 2>/dev/null) $(ls "$shortcut" 2>/dev/null)"
wine reg query "$key" >/dev/null 2>&1 && fail "the Apps & features entry is still there"
snapshot >"$work/after"
diff "$work/before" "$work/after" || fail "the uninstaller left these behind"
echo "1 passed, 0 failed"
