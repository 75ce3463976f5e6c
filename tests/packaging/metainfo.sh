#!/usr/bin/env bash
# The desktop metadata: the AppStream file names the launcher, file type and
# screenshot the project really has and passes `appstreamcli validate
# --no-net`, and the launcher passes desktop-file-validate (each skipped with
# a message when its tool is not installed).
#   metainfo.sh METAINFO_FILE SOURCE_DIR
set -uo pipefail
metainfo=$1 src=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
value_of() { sed -nE "s|.*<$1[^>]*>([^<]*)</$1>.*|\1|p" "$metainfo"; }

desktop=$(value_of launchable)
[ -f "$src/data/desktop/$desktop" ] || fail "the launcher $desktop is not in data/desktop/"
for type in $(value_of mediatype); do
  grep -q "type=\"$type\"" "$src/data/desktop/tessel19.xml" || fail "MIME type $type is not declared"
  grep -q "^MimeType=.*$type;" "$src/data/desktop/$desktop" || fail "$desktop does not open $type"
done
[ -n "$(value_of mediatype)" ] || fail "no MIME type given"
for image in $(value_of image); do
  [ -f "$src/data/screenshots/$(basename "$image")" ] || fail "screenshot $(basename "$image") is not in data/screenshots/"
done
[ -n "$(value_of image)" ] || fail "no screenshot given"
grep -q '<content_rating type="oars-1\.1"' "$metainfo" || fail "no content rating"
[ "$(basename "$metainfo")" = "$(value_of id).metainfo.xml" ] || fail "the file is not named after the id $(value_of id)"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$src/data/desktop/$desktop" || fail "$desktop is not a valid desktop entry"
else
  echo "desktop-file-validate is not installed (package desktop-file-utils); launcher not validated"
fi
[ "$failures" -eq 0 ] || exit 1

if ! command -v appstreamcli >/dev/null 2>&1; then
  echo "appstreamcli is not installed (package appstream); metadata not validated"
  exit 77
fi
appstreamcli validate --no-net "$metainfo"
