#!/usr/bin/env bash
# Makes the next release of this tree in a copy, for the upgrade tests: a
# new version in CMakeLists.txt, a new debian/changelog entry a day after
# the newest, and one caption a user sees changed, the maximum-SPL panel's
# title. Prints the new version and the new title, one per line.
#
#   next_release.sh SOURCE-DIR DEST-DIR
set -euo pipefail
source=$(realpath "$1")
dest=$2

version=$(sed -n 's/^project(Kelvane VERSION \([0-9]*\)\.\([0-9]*\) .*/\1.\2/p' "$source/CMakeLists.txt")
[ -n "$version" ] || { echo "next_release.sh: no version in $source/CMakeLists.txt" >&2; exit 1; }
next="${version%.*}.$((${version#*.} + 1))"
title="最大声压级 $next"

rm -rf "$dest"
mkdir -p "$dest"
# As scripts/package copies it: no build folder and no version control.
(cd "$source" && tar --exclude-vcs --exclude='./build*' -cf - .) | tar -xf - -C "$dest"

sed -i "s/^project(Kelvane VERSION $version /project(Kelvane VERSION $next /" "$dest/CMakeLists.txt"
grep -q "^project(Kelvane VERSION $next " "$dest/CMakeLists.txt"
sed -i "s/\"Frame1\", {\"最大声压级\",/\"Frame1\", {\"$title\",/" "$dest/panels/tables.cpp"
grep -q "\"Frame1\", {\"$title\"," "$dest/panels/tables.cpp"

then=$(cd "$source" && dpkg-parsechangelog -S Timestamp)
maintainer=$(cd "$source" && dpkg-parsechangelog -S Maintainer)
{
  printf 'kelvane (%s) unstable; urgency=medium\n\n' "$next"
  printf '  * The maximum-SPL panel is titled "%s".\n\n' "$title"
  printf ' -- %s  %s\n\n' "$maintainer" "$(LC_ALL=C date -u -R -d "@$((then + 86400))")"
  cat "$source/debian/changelog"
} >"$dest/debian/changelog"

echo "$next"
echo "$title"
