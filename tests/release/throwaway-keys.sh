#!/usr/bin/env bash
# Makes throwaway keys in DIR for the signing tests, as a maintainer's would be,
# and prints the environment that scripts/sign-release.sh and
# scripts/verify-release.sh read, one NAME=VALUE a line: a CA with a
# code-signing certificate and a timestamp authority's (openssl), and an
# OpenPGP key in DIR/gnupg. With a second argument, another set of the same
# (another CA, certificate and OpenPGP key), to sign with where the release's
# are expected. The timestamp authority is started by the caller
# (timestamp_authority.py, with DIR/ts.cnf), and so is the OpenPGP agent
# ended (gpgconf --kill all, with GNUPGHOME).
# Usage: throwaway-keys.sh DIR [NAME]
set -euo pipefail

dir=$(realpath -m "$1")
name=${2:-Brevanta}
mkdir -p "$dir"
cd "$dir"
cat >extensions.cnf <<'END'
[code]
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=codeSigning
[tsa]
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=critical,timeStamping
END
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 30 -subj "/CN=$name test CA" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
for use in code tsa; do
    openssl req -newkey rsa:2048 -nodes -keyout "$use.key" -out "$use.csr" -subj "/CN=$name test $use" 2>/dev/null
    openssl x509 -req -in "$use.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -out "$use.pem" -days 30 \
        -extfile extensions.cnf -extensions "$use" 2>/dev/null
done
cat code.pem ca.pem >code-chain.pem
echo 01 >tsa.serial
cat >ts.cnf <<END
[tsa]
default_tsa = tsa_config
[tsa_config]
serial = $dir/tsa.serial
signer_cert = $dir/tsa.pem
certs = $dir/ca.pem
signer_key = $dir/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = no
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
END
mkdir -m 700 gnupg
GNUPGHOME=$dir/gnupg gpg --batch --quiet --passphrase '' --quick-gen-key "$name test <release@example.invalid>" \
    ed25519 sign never 2>/dev/null
GNUPGHOME=$dir/gnupg gpg --batch --armor --export >release-key.asc
echo "BREVANTA_AUTHENTICODE_CERTS=$dir/code-chain.pem"
echo "BREVANTA_AUTHENTICODE_KEY=$dir/code.key"
echo "BREVANTA_AUTHENTICODE_CA=$dir/ca.pem"
echo "BREVANTA_AUTHENTICODE_SHA256=$(openssl x509 -in code.pem -noout -fingerprint -sha256 | sed 's/.*=//; s/://g')"
echo "GNUPGHOME=$dir/gnupg"
echo "BREVANTA_GPG_KEY=$(GNUPGHOME=$dir/gnupg gpg --batch --list-keys --with-colons 2>/dev/null | awk -F: '/^fpr/ { print $10; exit }')"
echo "BREVANTA_RELEASE_KEY=$dir/release-key.asc"
