#!/usr/bin/env bash
# Installs the program with its installer, silently, into the Wine prefix that
# WINEPREFIX names, checks what it installed, then uninstalls it silently and
# checks that nothing is left. Usage: installer_test.sh SETUP.exe
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"

setup=$1
product=$(table .product)
key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"

# A Windows folder by its environment variable, as a Unix path.
unix_path() { winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"; }
folder="$(unix_path LOCALAPPDATA)/Programs/$product"
shortcut="$(unix_path APPDATA)/Microsoft/Windows/Start Menu/Programs/$product.lnk"

wine "$setup" /S
wineserver -w
[ -f "$folder/brevanta.exe" ] || fail "no program in $folder"
[ -f "$folder/uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start menu shortcut"
wine reg query "$key" >"$folder.entry" || fail "no entry in Apps & features"
for value in "DisplayName    REG_SZ    $product" "DisplayVersion    REG_SZ    $(table .version)" \
    "Publisher    REG_SZ    $(table .publisher)" 'DisplayIcon    REG_SZ    "C:\' \
    'QuietUninstallString    REG_SZ    "C:\' 'EstimatedSize    REG_DWORD'; do
    grep -qF "$value" "$folder.entry" || { cat "$folder.entry" >&2; fail "entry lacks: $value"; }
done
rm "$folder.entry"
# What was installed is what was built.
cmp "$folder/brevanta.exe" "$(dirname "$setup")/app/windows/brevanta.exe" ||
    fail "the installed program differs from the built one"

# The uninstaller copies itself away and goes on from there.
wine "$folder/uninstall.exe" /S
gone() { [ ! -e "$folder" ] && [ ! -e "$shortcut" ]; }
wait_for 60 gone || fail "left behind: $(ls -A "$folder" 2>/dev/null) $(ls "$shortcut" 2>/dev/null)"
wineserver -w
wine reg query "$key" >/dev/null 2>&1 && fail "the Apps & features entry is still there"
echo "1 passed, 0 failed"
