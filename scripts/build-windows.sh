#!/usr/bin/env bash
# Installs what is missing and builds the Windows downloads from clean builds,
# with MinGW-w64 and NSIS, so that the same sources give the same bytes:
#   OUT/brevanta-LABEL-setup.exe              the installer, for 32-bit and 64-bit Windows
#   OUT/brevanta-LABEL-windows-x86_64.zip     the 64-bit program, portable
#   OUT/brevanta-LABEL-windows-i686.zip       the 32-bit program, portable
# Each zip holds one folder, brevanta-VERSION-windows-MACHINE, with the program,
# the licence and the third-party notices. LABEL is the version, by default.
# With BREVANTA_AUTHENTICODE and BREVANTA_SIGNATURES, every program in them is
# signed (scripts/authenticode.sh), or given its detached signature.
# Usage: scripts/build-windows.sh OUT [LABEL]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=$(realpath -m "${1:?usage: build-windows.sh OUT [LABEL]}")
install_missing "${WINDOWS_BUILD_PACKAGES[@]}"
release_environment
version=$(release_version)
label=${2:-$version}
option=$(shown_version_option "$label")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$out"

# Windows' own text files: CR LF, which Notepad on Windows 7 needs.
crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
crlf "$ROOT/LICENSE" "$stage/LICENSE.txt"
crlf "$ROOT/resources/notices/windows.txt" "$stage/THIRD-PARTY-NOTICES.txt"

for machine in x86_64 i686; do
    clean_build "windows-$machine-release" "$option"
    folder=brevanta-$version-windows-$machine
    mkdir "$stage/$folder"
    cp "$(preset_dir "windows-$machine-release")/app/windows/brevanta.exe" "$stage/$folder/"
    if [ -n "${BREVANTA_AUTHENTICODE:-}" ]; then
        "$ROOT/scripts/authenticode.sh" "$BREVANTA_AUTHENTICODE" "${BREVANTA_SIGNATURES:?the folder of detached signatures}" \
            "$stage/$folder/brevanta.exe" "brevanta-$machine.exe"
    fi
    cp "$stage/LICENSE.txt" "$stage/THIRD-PARTY-NOTICES.txt" "$stage/$folder/"
    chmod 644 "$stage/$folder"/*
    touch -d "@$SOURCE_DATE_EPOCH" "$stage/$folder"/*
    zip=$out/brevanta-$label-windows-$machine.zip
    rm -f "$zip"
    # No extra fields (owners, Unix times), no folder entries, in a fixed order.
    (cd "$stage" && find "$folder" -type f | sort | zip -q -X -D -9 "$zip" -@)
done

"$ROOT/scripts/make-installer.sh" "$out/brevanta-$label-setup.exe" "$version" "$label" \
    "$stage/brevanta-$version-windows-x86_64/brevanta.exe" "$stage/brevanta-$version-windows-i686/brevanta.exe" \
    "$stage/LICENSE.txt" "$stage/THIRD-PARTY-NOTICES.txt"
ls -1 "$out/brevanta-$label-setup.exe" "$out/brevanta-$label-windows-"*.zip
