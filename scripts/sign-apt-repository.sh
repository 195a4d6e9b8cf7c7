#!/usr/bin/env bash
# Signs the APT repository in DIR (scripts/apt-repository.sh) with the OpenPGP
# key BREVANTA_GPG_KEY, in gpg's keyring (GNUPGHOME): InRelease and Release.gpg,
# as apt reads them; and writes that key's public half into DIR as the keyring
# file that users install for Signed-By, brevanta-archive-keyring.gpg.
# Usage: scripts/sign-apt-repository.sh DIR
set -euo pipefail

dir=${1:?usage: sign-apt-repository.sh DIR}
suite=$dir/dists/stable
gpg=(gpg --batch --yes --local-user "${BREVANTA_GPG_KEY:?the OpenPGP key that signs the repository}")
"${gpg[@]}" --clearsign --output "$suite/InRelease" "$suite/Release"
"${gpg[@]}" --armor --detach-sign --output "$suite/Release.gpg" "$suite/Release"
gpg --batch --export "$BREVANTA_GPG_KEY" >"$dir/brevanta-archive-keyring.gpg"
