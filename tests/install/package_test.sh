#!/usr/bin/env bash
# Builds the Debian packages as the README says, checks them with lintian and
# its fields, then starts the packaged program on X11 (Xvfb) and on a real
# Wayland compositor (weston, headless): its window must belong to its
# desktop entry on both.
#   package_test.sh SOURCE-DIR OUT-DIR
set -euo pipefail
# The packages are built for this machine's architecture.
arch=$(dpkg --print-architecture)
source=$1
out=$2
id=org.kelvane.kelvane

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

echo "== build"
"$source/scripts/package" "$out" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; exit 1; }
deb=$(ls "$out"/kelvane_*_${arch}.deb)
echo "package: $(basename "$deb")"

echo "== lintian"
# lintian will not vouch for a run as root; the packages are world-readable.
# (--show-overrides would make lintian 2.116 exit 2 whatever it finds.)
# The .changes names the source package and both binary packages.
changes=$(basename "$(ls "$out"/kelvane_*_${arch}.changes)")
lint=(lintian --fail-on error,warning --display-info "$changes")
if [ "$(id -u)" -eq 0 ]; then
  # As nobody, who may not reach a checkout in a private home: on a copy
  # of the packages in a folder of the test's own.
  # lintian's temporary files go in a folder of the test's too.
  mkdir "$work/lint" "$work/lint-tmp"
  cp "$out"/kelvane* "$work/lint/"
  chmod -R a+rX "$work"
  chown nobody "$work/lint-tmp"
  (cd "$work/lint" && runuser -u nobody -- env HOME=/nonexistent TMPDIR="$work/lint-tmp" "${lint[@]}")
else
  (cd "$out" && "${lint[@]}")
fi
echo "lintian: no error, no warning"
for overrides in "$source"/debian/*lintian-overrides "$source"/debian/source/lintian-overrides; do
  if [ -f "$overrides" ]; then echo "overridden in $overrides:"; grep -v '^#' "$overrides"; fi
done

echo "== fields"
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
require() { grep -qE "$2" <<<"$1" || { echo "$3"; exit 1; }; }
require "$depends" 'libqt6widgets6' "Depends lacks the Qt 6 Widgets library"
require "$depends" '(^|, )fonts-arphic-uming \|' "Depends lacks a Chinese font"
require "$depends" 'qt6-translations-l10n' "Depends lacks Qt's Chinese strings"
for p in fonts-arphic-ukai fonts-arphic-uming qt6-wayland; do
  require "$recommends" "$p" "Recommends lacks $p"
done
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/kelvane"
entry="$root/usr/share/applications/$id.desktop"
[ -x "$program" ] && [ -f "$entry" ] || { echo "the package lacks the program or its desktop entry"; exit 1; }
# Start-up loads Qt Widgets, Gui and Core and no other Qt module.
qt_modules=$(readelf -d "$program" | sed -n 's/.*Shared library: \[\(libQt6[A-Za-z]*\).*/\1/p' | sort | tr '\n' ' ')
echo "Qt modules linked: $qt_modules"
[ "$qt_modules" = "libQt6Core libQt6Gui libQt6Widgets " ] || { echo "links more of Qt than Widgets"; exit 1; }
readelf -S "$program" | grep -q '\.debug_info' && { echo "the program is not stripped"; exit 1; }
ls "$out"/kelvane-dbgsym_*_${arch}.deb >/dev/null

echo "== X11 (Xvfb)"
"$(dirname "$0")/../app/smoke.sh" "$program" "$work/x11.png" "$entry"

echo "== Wayland (weston, headless)"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The compositor logs every request its clients make.
WAYLAND_DEBUG=server weston --backend=headless-backend.so --socket=kelvane-test --idle-time=0 \
  >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/kelvane-test" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/kelvane-test" ] || { echo "weston did not start"; cat "$work/weston.log"; exit 1; }
env -u DISPLAY WAYLAND_DISPLAY=kelvane-test QT_QPA_PLATFORM=wayland "$program" >"$work/wayland.log" 2>&1 &
pids+=($!)
requests() { grep -oE "xdg_toplevel@[0-9]+\.(set_app_id|set_min_size|set_max_size)\([^)]*\)" "$work/weston.log" || true; }
for _ in $(seq 200); do requests | grep -q set_max_size && requests | grep -q set_app_id && break; sleep 0.05; done
requests
app_id=$(requests | sed -n 's/.*set_app_id("\(.*\)")/\1/p' | tail -1)
min=$(requests | sed -n 's/.*set_min_size(\(.*\))/\1/p' | tail -1)
max=$(requests | sed -n 's/.*set_max_size(\(.*\))/\1/p' | tail -1)
echo "app id: '$app_id', desktop entry: '$id'; minimum $min, maximum $max"
[ "$app_id" = "$id" ] || { echo "the app id does not match the desktop entry"; cat "$work/wayland.log"; exit 1; }
[ -n "$min" ] && [ "$min" = "$max" ] || { echo "the window can be resized on Wayland"; exit 1; }
echo "packaged and started on X11 and Wayland"
