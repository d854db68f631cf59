#!/usr/bin/env bash
# The version and date the built manual pages and metainfo carry are those
# of debian/changelog's newest entry as dpkg reads it, the metainfo has one
# note per item of that entry, and the README names no other version.
#   version_test.sh SOURCE-DIR BUILT-DATA-DIR
set -euo pipefail
source=$1
data=$2
changelog="$source/debian/changelog"

version=$(dpkg-parsechangelog -l "$changelog" -S Version)
date=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%F)
items=$(dpkg-parsechangelog -l "$changelog" -S Changes | grep -c '^  \* ')
echo "debian/changelog: $version of $date, $items items"

for page in kelvane.1 kelvane.zh_CN.1 kelvane.zh_TW.1 kelvane.zh_HK.1; do
  th=$(head -1 "$data/$page")
  echo "$page: $th"
  case "$th" in
    ".TH KELVANE 1 $date \"Kelvane $version\" "*) ;;
    *) echo "$page does not carry $version of $date"; exit 1 ;;
  esac
done

metainfo="$data/org.kelvane.kelvane.metainfo.xml"
release=$(grep -m1 '<release ' "$metainfo" | sed 's/^ *//')
echo "metainfo: $release"
[ "$release" = "<release version=\"$version\" date=\"$date\">" ] ||
  { echo "the metainfo's newest release is not $version of $date"; exit 1; }
notes=$(sed -n '/<release /,/<\/release>/p' "$metainfo" | sed '/<\/release>/q' | grep -c '<li>')
[ "$notes" -eq "$items" ] || { echo "the newest release has $notes notes, the changelog $items items"; exit 1; }

others=$(grep -oE 'kelvane(-dbgsym)?_[0-9][^_ ]*_' "$source/README.md" | grep -vF "_${version}_" || true)
[ -z "$others" ] || { echo "README.md names another version: $others"; exit 1; }
echo "one version everywhere: $version"
