#!/usr/bin/env bash
# Builds the Debian package with CPack and checks what it holds and needs.
#   run_package_test.sh BUILD_FOLDER
set -euo pipefail
if ! command -v dpkg-deb >/dev/null || ! command -v dpkg-shlibdeps >/dev/null; then
  echo "package: dpkg-deb or dpkg-shlibdeps is missing, so no Debian package can be made here; skipped"
  exit 77
fi
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >/dev/null)
deb=$(ls "$work"/quillmark_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/quillmark ./usr/bin/quillmark-batch ./usr/share/quillmark/envelope.dat \
         ./usr/share/quillmark/NoImage.bmp ./usr/share/quillmark/guide.html \
         ./usr/share/applications/org.quillmark.Quillmark.desktop \
         ./usr/share/metainfo/org.quillmark.Quillmark.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.quillmark.Quillmark.svg \
         ./usr/share/man/man1/quillmark.1 ./usr/share/doc/quillmark/LICENSE; do
  grep -q " $f" <<<"$contents" || { echo "package: $f is missing"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in fonts-liberation fonts-dejavu-core qt6-qpa-plugins libqt6widgets6 libqt6printsupport6 libjpeg62-turbo \
         libpng16-16 libtiff6; do
  grep -q "$d" <<<"$depends" || { echo "package: Depends lacks $d: $depends"; exit 1; }
done
echo "package: $(basename "$deb") holds the program, its data and menu entry; Depends: $depends"
