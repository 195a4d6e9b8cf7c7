#!/usr/bin/env bash
# Installs the build into a staging folder and checks that exactly the expected
# files land there, named by the application's id, and that the desktop entry
# and the AppStream metainfo validate. Usage: install_test.sh BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/../testlib.sh"

build=$1
id=$app_id
stage=$work/stage

cmake --install "$build" --prefix "$stage/usr" >/dev/null
(cd "$stage" && find . -type f | sort) >"$stage.files"
expected="./usr/bin/brevanta
./usr/share/applications/$id.desktop
./usr/share/doc/brevanta/changelog.gz
./usr/share/doc/brevanta/copyright
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/man/man1/brevanta.1.gz
./usr/share/metainfo/$id.metainfo.xml"
diff <(echo "$expected") "$stage.files" || fail "installed files differ"

desktop-file-validate "$stage/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/$id.metainfo.xml"

grep -qx "Icon=$id" "$stage/usr/share/applications/$id.desktop"
echo "1 passed, 0 failed"
