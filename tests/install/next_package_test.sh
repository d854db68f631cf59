#!/usr/bin/env bash
# Builds the next release's Debian packages for the upgrade test
# (fresh_install_test.sh): tests/support/next_release.sh makes the release
# in a copy of the tree and the copy's scripts/package builds it, without
# the package's own tests (the package test runs them on this release).
# The package must be of the version the release was given, and hold the
# caption it changed.
#   next_package_test.sh SOURCE-DIR WORK-DIR   (the packages: WORK-DIR/packages)
set -euo pipefail
# The packages are built for this machine's architecture.
arch=$(dpkg --print-architecture)
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

{ read -r version; read -r title; } < <("$source/tests/support/next_release.sh" "$source" "$work/tree")
echo "next release: $version, titled \"$title\""
env DEB_BUILD_OPTIONS=nocheck "$work/tree/scripts/package" "$work/packages" >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log"; exit 1; }
rm -rf "$work/tree"
deb="$work/packages/kelvane_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "no $deb:"; ls "$work/packages"; exit 1; }
built=$(dpkg-deb -f "$deb" Version)
echo "package: $(basename "$deb"), version $built"
[ "$built" = "$version" ] || { echo "the package is of version $built"; exit 1; }
dpkg-deb -x "$deb" "$work/unpacked"
grep -qaF "$title" "$work/unpacked/usr/bin/kelvane" || { echo "its program lacks \"$title\""; exit 1; }
rm -rf "$work/unpacked"
echo "the next release's package is built"
