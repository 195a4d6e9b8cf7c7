#!/usr/bin/env bash
# Makes the Windows installer from the two programs, the licence and the
# notices (Windows text files, CR LF), with makensis, for a VERSION (numeric)
# that shows as SHOWN (the version, or a snapshot's label). With
# BREVANTA_AUTHENTICODE (sign or attach) and BREVANTA_SIGNATURES (the folder of
# detached signatures), scripts/authenticode.sh signs the uninstaller and the
# installer as makensis makes them.
# Usage: scripts/make-installer.sh OUTFILE VERSION SHOWN X86_64_EXE I686_EXE LICENSE NOTICES
set -euo pipefail

[ $# = 7 ] || { echo "usage: make-installer.sh OUTFILE VERSION SHOWN X86_64_EXE I686_EXE LICENSE NOTICES" >&2; exit 2; }
resources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../resources" && pwd)
signing=()
if [ -n "${BREVANTA_AUTHENTICODE:-}" ]; then
    signing=("-DAUTHENTICODE=\"$(dirname "$resources")/scripts/authenticode.sh\" $BREVANTA_AUTHENTICODE \"$(realpath "${BREVANTA_SIGNATURES:?the folder of detached signatures}")\"")
fi
# The licence's page wraps each paragraph itself: the file's own line breaks,
# made for 80 columns, would break the narrower page's lines in mid-sentence.
page=$(mktemp)
trap 'rm -f "$page"' EXIT
tr -d '\r' <"$6" | awk 'BEGIN { RS = ""; ORS = "\r\n\r\n" } { gsub(/\n/, " "); print }' >"$page"
# makensis reads the files from the script's folder.
makensis -V2 "${signing[@]}" -DOUTFILE="$(realpath -m "$1")" -DVERSION="$2" -DSHOWN="$3" -DX86_64="$(realpath "$4")" \
    -DI686="$(realpath "$5")" -DLICENSE="$(realpath "$6")" -DLICENSE_PAGE="$page" -DNOTICES="$(realpath "$7")" \
    -DCOPYRIGHT="$(grep -m1 '^Copyright ' "$(dirname "$resources")/LICENSE")" \
    -DICON="$resources/brevanta.ico" "$resources/brevanta.nsi"
