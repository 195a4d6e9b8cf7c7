#!/usr/bin/env bash
# Installs the release's Windows installer as a user would, in a fresh Wine
# prefix of its own, and checks it against the portable zip of MACHINE, the
# program this Windows must get (x86_64 on 64-bit Windows, i686 on 32-bit):
# silently (/S), where the Start menu shortcut starts the program, whose 退出
# ends it, and the Apps & features entry is right; then again over that copy,
# through its pages with real keys; and the uninstaller removes every file and
# key that the installer made.
# With --newer, an installer of a later version (tests/windows/newer_installer.sh)
# upgrades a copy installed into a folder of the user's choice: it stays there,
# silently and through the pages; it replaces nothing while that copy runs;
# the older installer over the newer copy changes nothing unless the user goes
# on; and the uninstaller leaves nothing.
# Run it in an X server under the Wine of that Windows: the host's 64-bit Wine,
# or the i386 root's 32-bit Wine. --silent-only leaves the pages out, where this
# Wine cannot draw them.
# With --screenshots, each page as it first comes, its frame and caption
# included, goes into a PNG there; --dpi runs it all at another DPI than 96.
# Usage: installer_test.sh DIR MACHINE [--silent-only] [--newer SETUP] [--screenshots DIR] [--dpi N]
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/winelib.sh"
export LC_ALL=C.UTF-8

dir=$1
machine=$2
shift 2
pages=1 newer= shots= dpi=96
while [ $# -gt 0 ]; do
    case $1 in
    --silent-only) pages=0 && shift ;;
    --newer) newer=$2 && shift 2 ;;
    --screenshots) shots=$2 && mkdir -p "$shots" && shift 2 ;;
    --dpi) dpi=$2 && shift 2 ;;
    *) fail "usage: installer_test.sh DIR MACHINE [--silent-only] [--newer SETUP] [--screenshots DIR] [--dpi N]" ;;
    esac
done
setups=("$dir"/brevanta-*-setup.exe)
zips=("$dir"/brevanta-*-windows-"$machine".zip)
[ ${#setups[@]} = 1 ] && [ -f "${setups[0]}" ] || fail "not one installer in $dir"
[ ${#zips[@]} = 1 ] && [ -f "${zips[0]}" ] || fail "not one $machine zip in $dir"
setup=${setups[0]}
version=$(table .version)
product=$(table .product)
key="HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"

fresh_prefix "$dpi"
unzip -q "${zips[0]}" -d "$work/zip"
portable=("$work"/zip/*)

# A Windows folder by its environment variable, as a Unix path.
unix_path() { winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"; }
default_folder="$(unix_path LOCALAPPDATA)/Programs/$product"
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

# The values of the Apps & features entry, one "name"=value a line, as the
# registry holds them (its own console would turn Chinese into '?').
entry() {
    wine reg export "$key" "$work/entry.reg" /y >/dev/null 2>&1 || return 1
    iconv -f UTF-16LE -t UTF-8 "$work/entry.reg" | tr -d '\r' | grep '^"'
}
# A Windows path as the registry's export writes it, its backslashes doubled.
exported() {
    local path
    path=$(winepath -w "$1") && [ -n "$path" ] || fail "winepath gave no Windows path for $1"
    sed 's/\\/\\\\/g' <<<"$path"
}

# What the installer put into FOLDER is the program of the zip, with its
# licence and notices, the uninstaller, a shortcut and an entry in Apps &
# features that shows SHOWN. Usage: expect_installed STEP FOLDER SHOWN
expect_installed() {
    local step=$1 folder=$2 shown=$3 file value
    (cd "$folder" && ls -1) >"$work/files" || fail "$step: nothing in $folder"
    diff <(printf '%s\n' LICENSE.txt THIRD-PARTY-NOTICES.txt brevanta.exe uninstall.exe) "$work/files" ||
        fail "$step: the installed files differ"
    for file in brevanta.exe LICENSE.txt THIRD-PARTY-NOTICES.txt; do
        cmp "$folder/$file" "${portable[0]}/$file" || fail "$step: $file is not the $machine zip's"
    done
    [ -f "$shortcut" ] || fail "$step: no Start menu shortcut"
    entry >"$work/entry" || fail "$step: no entry in Apps & features"
    for value in "\"DisplayName\"=\"$product\"" "\"DisplayVersion\"=\"$shown\"" \
        "\"Publisher\"=\"$(table .publisher)\"" \
        "\"DisplayIcon\"=\"\\\"$(exported "$folder/brevanta.exe")\\\",0\"" \
        "\"InstallLocation\"=\"$(exported "$folder")\"" \
        "\"UninstallString\"=\"\\\"$(exported "$folder/uninstall.exe")\\\"\"" \
        "\"QuietUninstallString\"=\"\\\"$(exported "$folder/uninstall.exe")\\\" /S\"" \
        '"NoModify"=dword:00000001' '"NoRepair"=dword:00000001' '"EstimatedSize"=dword:'; do
        grep -qF -- "$value" "$work/entry" || { cat "$work/entry" >&2; fail "$step: the entry lacks $value"; }
    done
}

# Runs an installer, which must exit with CODE; Wine waits for it. (Not for
# all of Wine's processes: the program may be running.)
# Usage: install CODE SETUP ARGUMENT...
install() {
    local expected=$1 code=0
    shift
    wine "$@" || code=$?
    [ "$code" = "$expected" ] || fail "$(basename "$1") ${*:2}: exit code $code, not $expected"
}

# Each page's screenshot, the first time it comes, once it has drawn itself.
declare -A shot=()
shoot() {
    [ -n "$shots" ] && [ -z "${shot[$1]:-}" ] || return 0
    shot[$1]=$shots/$(printf %02d $((${#shot[@]} + 1)))-${1//[:\/ ]/_}.png
    sleep 1
    import -frame -window "$win" "${shot[$1]}"
}

# Through the pages: waits for each window in turn, captioned after the
# product and the installer's version, and presses a key there, as the user
# would; an empty KEY only waits. Usage: through_pages SHOWN CAPTION KEY [CAPTION KEY]...
through_pages() {
    local title="$product $1 "
    shift
    on_page() { win=$(window_named "^$title$1\$") && [ -n "$win" ]; }
    while [ $# -gt 0 ]; do
        wait_for 60 on_page "$1" ||
            fail "the installer did not come to '$title$1' (it shows '$(window_named "^$title" | xargs -r xdotool getwindowname)')"
        shoot "$1"
        if [ -n "$2" ]; then
            xdotool windowactivate --sync "$win"
            xdotool key "$2"
        fi
        shift 2
    done
}
# Waits for the installer of SHOWN to end. Usage: installer_ends SHOWN
installer_ends() {
    gone() { [ -z "$(window_named "^$product $1 ")" ]; }
    wait_for 60 gone "$1" || fail "the installer of $1 stayed open"
}
# Each page's caption, and Enter, which takes its default button (I agree,
# Install, Close).
all_pages=()
while IFS= read -r caption; do all_pages+=("$caption" Return); done < <(jq -r '.installerPages.captions[]' "$TABLE")
[ ${#all_pages[@]} = 6 ] || fail "the table names $((${#all_pages[@]} / 2)) pages, not 3"
message=$(table .installerPages.messageBox)

# No text of the pages is boxes: every character of their captions and of the
# installer's own messages has a font on this system, which draws them both
# in the window manager's captions and in Wine's fallback for the dialogs.
expect_fonts_cover() {
    local ch missing=
    while IFS= read -r ch; do
        [ -n "$(fc-list ":charset=$(printf %x "'$ch")" family)" ] || missing+=$ch
    done < <({
        jq -r '.installerPages.captions[], .installerPages.messageBox' "$TABLE"
        sed -n 's/^ *"\(.*\)"$/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../resources/brevanta.nsi"
    } | grep -o '[^ -~]' | sort -u)
    [ -z "$missing" ] || fail "no font here draws $missing: the pages would show boxes"
}
[ "$pages" = 1 ] && expect_fonts_cover

install 0 "$setup" /S
expect_installed "silent" "$default_folder" "$version"
# The shortcut starts the installed program; its 退出 ends it.
runs_and_exits "Programs\\$product\\brevanta.exe" wine start /unix "$shortcut"
if [ "$pages" = 1 ]; then
    wine "$setup" &
    through_pages "$version" "${all_pages[@]}"
    installer_ends "$version"
    expect_installed "through the pages" "$default_folder" "$version"
fi

# The uninstaller copies itself away and goes on from there.
uninstall() {
    wine "$1/uninstall.exe" /S
    removed() { [ ! -e "$1" ] && [ ! -e "$shortcut" ]; }
    wait_for 60 removed "$1" || fail "left behind: $(ls -A "$1" 2>/dev/null) $(ls "$shortcut" 2>/dev/null)"
    entry >/dev/null && fail "the Apps & features entry is still there"
    snapshot >"$work/after"
    diff "$work/before" "$work/after" || fail "the uninstaller left these behind"
}
uninstall "$default_folder"

if [ -n "$newer" ]; then
    next=$(basename "$newer" -setup.exe)
    next=${next#brevanta-}
    chosen=$(table .installerPages.chosenFolder)
    folder=$(winepath -u "$chosen")
    # /D= takes the rest of the command line, spaces and all, unquoted: Wine
    # quotes an argument with a space, so the path goes as its words.
    read -ra words <<<"/D=$chosen"
    install 0 "$setup" /S "${words[@]}"
    expect_installed "into $chosen" "$folder" "$version"

    start_program "$product\\brevanta.exe" wine "$(winepath -w "$folder/brevanta.exe")"
    install 2 "$newer" /S
    expect_installed "$next, silently, while $version runs" "$folder" "$version"
    exit_program

    install 0 "$newer" /S
    expect_installed "$next over $version, silently" "$folder" "$next"
    [ ! -e "$default_folder" ] || fail "the upgrade made a second copy in $default_folder"
    # The shortcut leads there: its item list names the chosen folder. (Wine
    # starts it by its ANSI path, which in the C locale has lost the Chinese.)
    chosen_utf16=$(printf '%s' "$(basename "$(dirname "$folder")")" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n')
    od -An -tx1 "$shortcut" | tr -d ' \n' | grep "$chosen_utf16" >/dev/null || fail "the shortcut does not lead to $chosen"

    install 2 "$setup" /S
    expect_installed "$version over $next, silently" "$folder" "$next"

    if [ "$pages" = 1 ]; then
        # Older over newer: No, the default, leaves it; Yes installs it.
        wine "$setup" &
        through_pages "$version" "$message" Return
        installer_ends "$version"
        expect_installed "$version over $next, answered No" "$folder" "$next"
        wine "$setup" &
        through_pages "$version" "$message" y "${all_pages[@]}"
        installer_ends "$version"
        expect_installed "$version over $next, answered Yes" "$folder" "$version"

        # Newer while the program runs: Retry, once it has been closed, goes on.
        start_program "$product\\brevanta.exe" wine "$(winepath -w "$folder/brevanta.exe")"
        running=$win
        wine "$newer" &
        through_pages "$next" "${all_pages[0]}" Return "${all_pages[2]}" Return "$message" ''
        expect_installed "$next, through the pages, while $version runs" "$folder" "$version"
        message_box=$win
        win=$running
        exit_program
        win=$message_box
        xdotool windowactivate --sync "$win"
        xdotool key Return
        through_pages "$next" "${all_pages[4]}" Return
        installer_ends "$next"
        expect_installed "$next over $version, through the pages" "$folder" "$next"
    fi
    uninstall "$folder"
fi
echo "1 passed, 0 failed"
