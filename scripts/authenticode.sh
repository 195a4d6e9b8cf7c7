#!/usr/bin/env bash
# Gives a Windows program (a PE file) its Authenticode signature, in place, by
# NAME in the folder SIGNATURES of detached signatures:
#   sign    signs it with the maintainer's certificate, SHA-256 and an RFC 3161
#           timestamp, and keeps the signature there as NAME.pem;
#   attach  attaches NAME.pem from there, as anyone who rebuilt the file can.
# Both end the same way, with the signature attached to the unsigned file, so
# that the signer's bytes and a rebuilder's are the same. The signature is kept
# as PEM: Debian 12's osslsigncode writes its DER with the PE's certificate
# header in front, Debian 13's without, and both read and attach the PEM alike.
# The keys come from the environment, never from the repository:
#   BREVANTA_AUTHENTICODE_CERTS  the certificate and its chain (PEM)
#   BREVANTA_AUTHENTICODE_KEY    the key: a PEM file, or with
#   BREVANTA_PKCS11_MODULE       a PKCS#11 module, the key's PKCS#11 URI
#   BREVANTA_TIMESTAMP_URL       the RFC 3161 timestamp authority
#   BREVANTA_AUTHENTICODE_CA     the CAs that the signature and its timestamp
#                                chain to (default: the system's)
# makensis runs it on the uninstaller and the installer (!uninstfinalize, !finalize).
# Usage: scripts/authenticode.sh sign|attach SIGNATURES FILE NAME
set -euo pipefail

usage="usage: authenticode.sh sign|attach SIGNATURES FILE NAME"
[ $# = 4 ] || { echo "$usage" >&2; exit 2; }
mode=$1 signatures=$2 file=$3 name=$4
ca=${BREVANTA_AUTHENTICODE_CA:-/etc/ssl/certs/ca-certificates.crt}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $mode in
sign)
    key=(-key "${BREVANTA_AUTHENTICODE_KEY:?the key: a PEM file or a PKCS#11 URI}")
    [ -z "${BREVANTA_PKCS11_MODULE:-}" ] || key=(-pkcs11module "$BREVANTA_PKCS11_MODULE" "${key[@]}")
    osslsigncode sign -certs "${BREVANTA_AUTHENTICODE_CERTS:?the certificate and its chain}" "${key[@]}" \
        -h sha256 -n Brevanta -ts "${BREVANTA_TIMESTAMP_URL:?the RFC 3161 timestamp authority}" \
        -in "$file" -out "$work/signed" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
    mkdir -p "$signatures"
    osslsigncode extract-signature -pem -in "$work/signed" -out "$signatures/$name.pem" >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; exit 1; }
    ;;
attach)
    [ -f "$signatures/$name.pem" ] || { echo "authenticode.sh: no signature $name.pem in $signatures" >&2; exit 1; }
    ;;
*) echo "$usage" >&2 && exit 2 ;;
esac
osslsigncode attach-signature -sigin "$signatures/$name.pem" -CAfile "$ca" -TSA-CAfile "$ca" \
    -in "$file" -out "$work/attached" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; echo "authenticode.sh: $name.pem is not a signature of $file" >&2; exit 1; }
cat "$work/attached" >"$file"
