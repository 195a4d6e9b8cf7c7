#!/usr/bin/env bash
# Signs a release's Windows downloads (the installer and the zips in UNSIGNED,
# made from the source tree TREE) with throwaway keys, through a timestamp
# authority on 127.0.0.1, as scripts/sign-release.sh signs a release; checks
# them with scripts/verify-release.sh; makes them again from another copy of
# the tree with the detached signatures, which must give the same bytes; and
# breaks the signed release five ways, each of which verify-release.sh must
# refuse, naming the file. The signed release stays in OUT, for the tests that
# run it under Wine.
# SOURCE_DATE_EPOCH must be the time the unsigned downloads were made with.
# Usage: signing_test.sh TREE UNSIGNED OUT
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/signinglib.sh"
: "${SOURCE_DATE_EPOCH:?the time the unsigned downloads were made with}"
export SOURCE_DATE_EPOCH

tree=$(realpath "$1")
unsigned=$(realpath "$2")
out=$(realpath -m "$3")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
version=$(table .version)
setup=brevanta-$version-setup.exe

signing_keys
"$here/throwaway-keys.sh" "$work/other" Other >"$work/other.env"

rm -rf "$out"
mkdir -p "$out"
cp "$unsigned/$setup" "$unsigned"/brevanta-"$version"-windows-*.zip "$out/"
(cd "$out" && sha256sum -- brevanta* >SHA256SUMS)
"$tree/scripts/sign-release.sh" "$out" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "sign-release.sh"; }
[ -f "$out/SHA256SUMS.asc" ] && [ -f "$out/brevanta-$version-authenticode.tar" ] || fail "no SHA256SUMS.asc, or no signatures"
cmp -s "$out/$setup" "$unsigned/$setup" && fail "the installer is as it was"
verify() { "$tree/scripts/verify-release.sh" --files-only "$1" >"$work/log" 2>&1; }
verify "$out" || { cat "$work/log" >&2; fail "verify-release.sh refused the signed release"; }
grep -qx 'The signatures: passed' "$work/log" || { cat "$work/log" >&2; fail "the signatures were not checked"; }

# Anyone can make the signed bytes again, with the detached signatures alone.
clone="$work/另一个 克隆/brevanta"
mkdir -p "$clone"
tar -C "$tree" --exclude='./build-*' --exclude=./dist -cf - . | tar -C "$clone" -xf -
mkdir "$work/signatures"
tar -C "$work/signatures" -xf "$out/brevanta-$version-authenticode.tar"
(
    umask 077
    env -u BREVANTA_AUTHENTICODE_KEY -u BREVANTA_AUTHENTICODE_CERTS -u GNUPGHOME BREVANTA_AUTHENTICODE=attach \
        BREVANTA_SIGNATURES="$work/signatures" TZ=Asia/Shanghai "$clone/scripts/build-windows.sh" "$work/rebuilt"
) >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the rebuild with the signatures"; }
for file in "$setup" brevanta-"$version"-windows-{x86_64,i686}.zip; do
    cmp "$out/$file" "$work/rebuilt/$file" || fail "the rebuild with the signatures gave other bytes: $file"
done

# Each break, and what verify-release.sh must then say.
broken=$work/broken/$version
sign_sums() {
    (cd "$broken" && sha256sum -- brevanta* >SHA256SUMS)
    gpg --batch --yes --local-user "$BREVANTA_GPG_KEY" --armor --detach-sign --output "$broken/SHA256SUMS.asc" \
        "$broken/SHA256SUMS"
}
flip_byte() { printf '\377' | dd of="$broken/$setup" bs=1 seek=4096 conv=notrunc status=none; }
# Puts into the release the unsigned zip of MACHINE with its program signed
# by the keys of KEYS.env, with the options given.
# Usage: resigned_zip MACHINE KEYS OSSLSIGNCODE_OPTION...
resigned_zip() {
    local zip=brevanta-$version-windows-$1.zip keys=$2 program
    shift 2
    unzip -q -d "$work/zip" "$unsigned/$zip"
    program=$(cd "$work/zip" && echo */brevanta.exe)
    (
        set -a
        source "$work/$keys.env"
        osslsigncode sign -certs "$BREVANTA_AUTHENTICODE_CERTS" -key "$BREVANTA_AUTHENTICODE_KEY" -h sha256 "$@" \
            -in "$work/zip/$program" -out "$work/signed.exe" >/dev/null
    )
    mv "$work/signed.exe" "$work/zip/$program"
    rm "$broken/$zip"
    (cd "$work/zip" && zip -q -X -D "$broken/$zip" "$(dirname "$program")"/*)
    sign_sums
}
other_certificate() {
    resigned_zip x86_64 other -ts "$BREVANTA_TIMESTAMP_URL"
    # Its CA is trusted too: the certificate, not its chain, is what is wrong.
    cat "$work/keys/ca.pem" "$work/other/ca.pem" >"$work/both-cas.pem"
    export BREVANTA_AUTHENTICODE_CA=$work/both-cas.pem
}
no_timestamp() { resigned_zip x86_64 keys; }
unsigned_zip() {
    cp "$unsigned/brevanta-$version-windows-i686.zip" "$broken/"
    sign_sums
}
other_key() {
    GNUPGHOME=$work/other/gnupg gpg --batch --yes --armor --detach-sign --output "$broken/SHA256SUMS.asc" \
        "$broken/SHA256SUMS"
}
cases=(
    "flip_byte|$setup: its checksum is not the one in SHA256SUMS"
    "flip_byte|$setup: its Authenticode signature does not verify"
    "other_certificate|brevanta-$version-windows-x86_64.zip: brevanta.exe: signed by another certificate"
    "no_timestamp|brevanta-$version-windows-x86_64.zip: brevanta.exe: its signature has no timestamp"
    "unsigned_zip|brevanta-$version-windows-i686.zip: brevanta.exe: not signed"
    "other_key|SHA256SUMS.asc: not a signature of SHA256SUMS by the release key"
)
for case in "${cases[@]}"; do
    rm -rf "$work/broken" "$work/zip"
    mkdir -p "$work/broken"
    cp -a "$out" "$broken"
    (
        "${case%%|*}"
        code=0
        verify "$broken" || code=$?
        [ "$code" != 0 ] || { cat "$work/log" >&2; fail "${case%%|*}: verify-release.sh passed it"; }
        grep -qF -- "${case#*|}" "$work/log" || { cat "$work/log" >&2; fail "${case%%|*}: it did not say: ${case#*|}"; }
    )
done
echo "1 passed, 0 failed"
