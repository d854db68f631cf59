#!/usr/bin/env bash
# Builds the Debian source and binary packages from a clean copy of the
# tree with `dpkg-buildpackage -us -uc`, as a package build farm would:
# without network, root or a display, with an unwritable HOME. The build
# must run the tests (and skip them under DEB_BUILD_OPTIONS=nocheck), and
# the source package must unpack to exactly the tree.
# The build dependencies must be installed (scripts/package installs them).
#   source_package_test.sh SOURCE-DIR WORK-DIR
set -euo pipefail
# The packages are built for this machine's architecture.
arch=$(dpkg --print-architecture)
source=$(realpath "$1")
work=$2
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
if [ "$(id -u)" -eq 0 ]; then
  # Built as nobody, who may not reach a checkout in a private home: in a
  # folder of the test's own that nobody owns, its build log kept here.
  log_dir=$work
  work=$(mktemp -d -t kelvane-source.XXXXXX)
  trap 'cp "$work/build.log" "$log_dir/" 2>/dev/null; rm -rf "$work"' EXIT
fi

copy() {
  mkdir -p "$2"
  (cd "$1" && tar --exclude-vcs --exclude='./build*' -cf - .) | tar -xf - -C "$2"
}
version=$(cd "$source" && dpkg-parsechangelog -S Version)
tree="$work/kelvane-$version"
copy "$source" "$tree"

echo "== dpkg-buildpackage -us -uc"
# At most 8 jobs: the machine is shared.
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
# Its temporary files in the test's folder, which goes when it passes.
mkdir "$work/tmp"
build=(env -u DISPLAY -u WAYLAND_DISPLAY -u DEB_BUILD_OPTIONS -u DEB_BUILD_PROFILES HOME=/nonexistent
       TMPDIR="$work/tmp" dpkg-buildpackage -us -uc -j"$jobs")
if [ "$(id -u)" -eq 0 ]; then
  # As nobody, in a network namespace of its own with no interface up.
  chown -R nobody "$work"
  build=(unshare --net runuser -u nobody -- "${build[@]}")
fi
(cd "$tree" && "${build[@]}") >"$work/build.log" 2>&1 || { tail -60 "$work/build.log"; exit 1; }
for f in "kelvane_$version.dsc" "kelvane_$version.tar.xz" "kelvane_${version}_${arch}.deb" \
         "kelvane-dbgsym_${version}_${arch}.deb" "kelvane_${version}_${arch}.buildinfo" \
         "kelvane_${version}_${arch}.changes"; do
  [ -f "$work/$f" ] || { echo "not built: $f"; ls "$work"; exit 1; }
done
ls "$work"
tests=$(grep -E '^[0-9]+% tests passed, 0 tests failed out of [0-9]+' "$work/build.log") ||
  { echo "the build ran no tests"; exit 1; }
echo "the build's tests: $tests"

echo "== the source package is the tree"
dpkg-source -x "$work/kelvane_$version.dsc" "$work/unpacked" >/dev/null
copy "$source" "$work/expected"
diff -r "$work/expected" "$work/unpacked" || { echo "the source package differs from the tree"; exit 1; }

echo "== nocheck"
# The rules, as make would run them under nocheck: no test build, no ctest.
rules() { (cd "$tree" && env DEB_BUILD_OPTIONS="$1" make -s -n -f debian/rules "$2"); }
rules nocheck override_dh_auto_configure | grep -q -- '-DBUILD_TESTING=OFF' ||
  { echo "nocheck still configures the tests"; exit 1; }
rules nocheck override_dh_auto_test | { ! grep ctest; } || { echo "nocheck still runs ctest"; exit 1; }
rules '' override_dh_auto_test | grep -q ctest || { echo "the tests do not run without nocheck"; exit 1; }
echo "source and binary packages built; the tests ran, and nocheck skips them"
