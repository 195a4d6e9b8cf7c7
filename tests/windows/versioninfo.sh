# Shared by the Windows shell tests, after testlib.sh; sourced, not run.
# Checks a program's version information, as Windows shows it in the file's
# properties: the fixed file and product version NUMBER (four numbers), and the
# strings FileVersion and ProductVersion, the version the user sees (SHOWN),
# beside the product's name. Usage: check_version_info EXE NUMBER SHOWN
check_version_info() {
    local exe=$1 number=$2 shown=$3 major minor patch tweak fixed pair key value
    wrestool -x --raw -t16 "$exe" >"$work/version" || fail "$exe: no version information"
    # VS_FIXEDFILEINFO: signature, structure version (NSIS writes 0, the
    # resource compiler 1.0), then file and product version.
    IFS=. read -r major minor patch tweak <<<"$number"
    word() { printf '%02x %02x %02x %02x' $(($1 & 255)) $(($1 >> 8)) $(($2 & 255)) $(($2 >> 8)); }
    fixed="bd 04 ef fe 00 00 0[01] 00 $(word "$minor" "$major") $(word "$tweak" "$patch")"
    fixed="$fixed $(word "$minor" "$major") $(word "$tweak" "$patch")"
    od -An -v -tx1 "$work/version" | tr -s ' \n' '  ' | grep "$fixed" >/dev/null ||
        fail "$exe: file and product version are not $number"
    iconv -f UTF-16LE -t UTF-8 "$work/version" 2>/dev/null | tr -c '[:print:]' '\n' | grep -v '^$' \
        >"$work/strings" || true
    for pair in "ProductName $(table .product)" "FileVersion $shown" "ProductVersion $shown"; do
        read -r key value <<<"$pair"
        grep -A1 -x "$key" "$work/strings" | grep -qxF "$value" ||
            fail "$exe: $key is not $value ($(grep -A1 -x "$key" "$work/strings" | tail -n 1))"
    done
}
