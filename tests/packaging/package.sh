#!/usr/bin/env bash
# The Debian package made by CPack from the built tree carries everything
# the programs need: it is unpacked with dpkg-deb into a temporary folder,
# holds every file at its place, and its programs run from there, finding
# their data relative to themselves.
#   package.sh CPACK BUILD_DIR SOURCE_DIR VERSION [GUI]
set -uo pipefail
cpack=$1 build=$2 src=$3 version=$4 gui=${5:-ON}
if ! command -v dpkg-deb >/dev/null 2>&1 || ! command -v dpkg-shlibdeps >/dev/null 2>&1; then
  echo "dpkg-deb or dpkg-shlibdeps (package dpkg-dev) is missing; no Debian package made"
  exit 77
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tessel19-package.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  echo "FAIL: cpack did not make the package"
  exit 1
fi
deb="$tmp/out/tessel19_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  ls "$tmp/out"
  echo "FAIL: no $(basename "$deb")"
  exit 1
fi

# The computed dependencies and the recommended helpers.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/^ *//; s/[ (].*//')
for package in libc6 libstdc++6 $([ "$gui" = ON ] && echo libqt6widgets6 qt6-qpa-plugins); do
  grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in libreoffice-writer pdf-viewer; do
  grep -q "$package" <<<"$recommends" || fail "Recommends lacks $package: $recommends"
done

dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root
files=(
  usr/bin/tessel19-cli
  usr/share/tessel19/RTF/page1.rtf usr/share/tessel19/DAT/PAGE1.DAT usr/share/tessel19/PSF/page1.psf
  usr/share/tessel19/help/default.htm usr/share/tessel19/help/basic_info/printing.htm
  usr/share/man/man1/tessel19-cli.1.gz usr/share/man/man1/tessel19.1.gz
  usr/share/bash-completion/completions/tessel19-cli
  usr/share/applications/tessel19.desktop usr/share/mime/packages/tessel19.xml
  usr/share/icons/hicolor/scalable/apps/tessel19.svg
  usr/share/icons/hicolor/scalable/mimetypes/application-x-tessel19.svg
  usr/share/metainfo/com.harrowvale.tessel19.metainfo.xml
)
[ "$gui" = ON ] && files+=(usr/bin/tessel19 usr/share/tessel19/tessel_19.pdf)
for f in "${files[@]}"; do
  [ -s "$root/$f" ] || fail "the package lacks /$f"
done
[ -d "$root/usr/share/tessel19/PDF" ] || fail "the package lacks /usr/share/tessel19/PDF/"
# Nothing but the two programs on the PATH: no build tool, test or benchmark.
programs=$(ls "$root/usr/bin" | paste -sd' ' -)
[ "$programs" = "tessel19 tessel19-cli" ] || [ "$programs" = "tessel19-cli" ] ||
  fail "usr/bin holds: $programs"
outside=$(cd "$root" && ls | grep -v '^usr$')
[ -z "$outside" ] || fail "files outside /usr: $outside"

# The programs run from the unpacked tree with its own data.
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
if ! (cd "$tmp" && "$root/usr/bin/tessel19-cli" print "$src/examples/sample.rf9" --pages all -o "$tmp/sample.rtf") \
    >"$tmp/print.log" 2>&1; then
  cat "$tmp/print.log"
  fail "the unpacked tessel19-cli could not print the sample"
elif [ "$(head -c 5 "$tmp/sample.rtf")" != '{\rtf' ]; then
  fail "the unpacked tessel19-cli wrote no rich text"
fi
[ "$("$root/usr/bin/tessel19-cli" --version)" = "tessel19-cli $version" ] ||
  fail "tessel19-cli --version does not say $version"
if [ "$gui" = ON ]; then
  out=$("$root/usr/bin/tessel19" --version 2>&1)
  [ "$out" = "tessel19 $version" ] || fail "tessel19 --version said: $out"
fi

[ "$failures" -eq 0 ] && echo "$(basename "$deb") carries what the programs need" || exit 1
