#!/usr/bin/env bash
# Installs Kelvane as a user would get it: under an arbitrary prefix, and
# as the Debian package unpacked into a scratch root. Validates the desktop
# entry and metainfo and starts the installed program.
set -euo pipefail
build=$1
smoke=$2
id=org.kelvane.kelvane

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== install under an arbitrary prefix"
prefix="$work/prefix/opt/kelvane"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/kelvane share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png; do
  [ -f "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"

echo "== the Debian package"
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/kelvane_*.deb)
echo "package: $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
grep -q 'libqt6widgets6' <<<"$depends" || { echo "Depends lacks the Qt 6 Widgets library"; exit 1; }
grep -q 'libc6' <<<"$depends" || { echo "Depends lacks libc6"; exit 1; }
for font in fonts-arphic-ukai fonts-arphic-uming; do
  grep -q "$font" <<<"$recommends" || { echo "Recommends lacks $font"; exit 1; }
done
# Every dependency is met on this machine, as on any Debian 12 that installs it.
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; exit 1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/kelvane"
[ -x "$program" ] || { echo "the package has no /usr/bin/kelvane"; exit 1; }
[ -f "$root/usr/share/applications/$id.desktop" ]
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"

# Start-up loads Qt Widgets, Gui and Core and no other Qt module.
qt_modules=$(readelf -d "$program" | sed -n 's/.*Shared library: \[\(libQt6[A-Za-z]*\).*/\1/p' | sort | tr '\n' ' ')
echo "Qt modules linked: $qt_modules"
[ "$qt_modules" = "libQt6Core libQt6Gui libQt6Widgets " ] || { echo "links more of Qt than Widgets"; exit 1; }

echo "== the installed program on the offscreen platform"
status=0
QT_QPA_PLATFORM=offscreen timeout 2 "$program" >"$work/run.log" 2>&1 || status=$?
# Still running when stopped (124) means it started and kept its window open.
if [ "$status" -ne 124 ]; then
  echo "the installed program ended with status $status"
  cat "$work/run.log"
  exit 1
fi

echo "== the installed program on Xvfb"
"$smoke" "$program" "$work/installed.png"
echo "installed and started"
