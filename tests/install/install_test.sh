#!/usr/bin/env bash
# Installs Kelvane under an arbitrary prefix, as `cmake --install` does for
# anyone building it by hand, and validates what lands there.
set -euo pipefail
build=$1
id=org.kelvane.kelvane

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix="$work/prefix/opt/kelvane"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/kelvane share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
         share/man/man1/kelvane.1 share/man/zh_CN/man1/kelvane.1 share/man/zh_TW/man1/kelvane.1 \
         share/man/zh_HK/man1/kelvane.1; do
  [ -f "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml"
# The manual pages format without a warning, in every language.
for page in man1/kelvane.1 zh_CN/man1/kelvane.1 zh_TW/man1/kelvane.1 zh_HK/man1/kelvane.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done
# man finds the page of the user's locale, where that locale is generated
# (the package's build has none but C).
for language in zh_CN zh_TW zh_HK en_US; do
  if [ "$(LC_ALL=$language.UTF-8 locale charmap 2>/dev/null)" != UTF-8 ]; then
    echo "no $language.UTF-8 locale here: which page man finds for it not checked"
    continue
  fi
  page=$prefix/share/man/$language/man1/kelvane.1
  [ "$language" = en_US ] && page=$prefix/share/man/man1/kelvane.1
  found=$(MANPATH="$prefix/share/man" LC_ALL=$language.UTF-8 man -w kelvane)
  [ "$found" = "$page" ] || { echo "under $language man finds $found, not $page"; exit 1; }
done
echo "installed and validated"
