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
         ./usr/share/quillmark/countries.dat \
         ./usr/share/quillmark/labels.dat \
         ./usr/share/quillmark/NoImage.bmp ./usr/share/quillmark/guide.html \
         ./usr/share/applications/org.quillmark.Quillmark.desktop \
         ./usr/share/metainfo/org.quillmark.Quillmark.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/org.quillmark.Quillmark.svg \
         ./usr/share/man/man1/quillmark.1.gz ./usr/share/man/man1/quillmark-batch.1.gz \
         ./usr/share/doc/quillmark/copyright ./usr/share/doc/quillmark/changelog.gz; do
  grep -q " $f" <<<"$contents" || { echo "package: $f is missing"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in fonts-liberation fonts-dejavu-core qt6-qpa-plugins libqt6widgets6 libqt6printsupport6 libjpeg62-turbo \
         libpng16-16 libtiff6; do
  grep -q "$d" <<<"$depends" || { echo "package: Depends lacks $d: $depends"; exit 1; }
done
dpkg-deb -f "$deb" Recommends | grep -q xdg-utils || { echo "package: it does not recommend xdg-utils"; exit 1; }

# Debian's own checker: no error or warning, and only the informational tags
# that packaging/lintian-info-tags.txt lists with a reason.
if ! command -v lintian >/dev/null; then
  echo "package: lintian is missing (scripts/install-deps installs it)"
  exit 1
fi
source=$(cd "$(dirname "$0")/../.." && pwd)
report=$(lintian --info --display-info "$deb" 2>&1 | grep -E '^[EWIX]: ' || true)
echo "$report"
if grep -qE '^[EW]: ' <<<"$report"; then
  echo "package: lintian reports errors or warnings"
  exit 1
fi
kept=$(grep -v '^#' "$source/packaging/lintian-info-tags.txt" | sed 's/[ :].*//')
while read -r _ _ tag _; do
  [ -z "$tag" ] && continue
  grep -qxF "$tag" <<<"$kept" || { echo "package: lintian's $tag is not in packaging/lintian-info-tags.txt"; exit 1; }
done <<<"$(grep -E '^I: ' <<<"$report" || true)"
echo "package: $(basename "$deb") holds the program, its data and menu entry; Depends: $depends"
