#!/usr/bin/env bash
# Installs the package as a user would on a fresh Debian 12: a minimal
# root made by debootstrap, `apt-get install --no-install-recommends` of
# the .deb. It must bring a Chinese font and Qt's Chinese strings, a font
# must cover every character the window shows, and the program must open
# its window (on Xvfb) as the smoke test wants it. Then the next release's
# package is installed over it as a user would (`apt install ./….deb`):
# the new version must be installed and open its window, with every file
# the new package's, and none of the old package's left behind.
# Needs root and Debian's archive; without root it is skipped (77).
#   KELVANE_VERSION=V KELVANE_NEXT_VERSION=W \
#   fresh_install_test.sh SOURCE-DIR PACKAGE-DIR SCREENSHOT NEXT-PACKAGE-DIR
set -euo pipefail
# The packages are built for this machine's architecture.
arch=$(dpkg --print-architecture)
source=$1
packages=$2
screenshot=$3
next_packages=$4
next_version=${KELVANE_NEXT_VERSION:?the version of the next release}
id=org.kelvane.kelvane

[ "$(id -u)" -eq 0 ] || { echo "needs root for debootstrap and chroot: skipped"; exit 77; }
deb=$(ls "$packages"/kelvane_*_${arch}.deb)
next_deb=$(ls "$next_packages"/kelvane_"$next_version"_${arch}.deb)

source "$(dirname "$0")/../support/fresh_root.sh"
work=$(mktemp -d)
root="$work/root"
cleanup() { fresh_root_remove "$root" && rm -rf "$work"; }
trap cleanup EXIT

fresh_root_make "$root"
fresh_root_enter "$root"
in_root() { fresh_root_run "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }

echo "== apt-get install --no-install-recommends $(basename "$deb")"
cp "$deb" "$root/tmp/"
in_root apt-get update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
  { tail -30 "$work/apt.log"; exit 1; }
echo "pulled in: $(sed -n 's/^Setting up \([^ :]*\).*/\1/p' "$work/apt.log" | tr '\n' ' ')"
in_root dpkg-query -W -f='${Status}\n' qt6-translations-l10n | grep -q 'install ok installed' ||
  { echo "Qt's Chinese strings did not come with it"; exit 1; }
[ -f "$root/usr/share/qt6/translations/qtbase_zh_CN.qm" ] || { echo "no qtbase_zh_CN.qm"; exit 1; }

echo "== the window on Xvfb"
mkdir -m 700 "$root/tmp/runtime"
# The program inside the root, on the smoke test's Xvfb: X's abstract
# socket reaches into the root.
launcher="$work/kelvane-in-root"
printf '#!/bin/sh\nexec chroot "%s" env XDG_RUNTIME_DIR=/tmp/runtime kelvane\n' "$root" >"$launcher"
chmod +x "$launcher"
"$(dirname "$0")/../app/smoke.sh" "$launcher" "$screenshot" "$root/usr/share/applications/$id.desktop"

echo "== a font for every character the window shows"
# fontconfig's tools only, no font: they come with the package or not at all.
in_root apt-get install -y -q --no-install-recommends fontconfig >>"$work/apt.log" 2>&1
chars=$(cat "$source"/panels/tables.cpp "$source"/app/form1.cpp "$source"/calc/calculations.cpp |
  /usr/bin/python3 -c "import sys; print(' '.join(sorted({'%x' % ord(c) for c in sys.stdin.read() if ord(c) >= 0x2e80})))")
faces=$(in_root fc-list ":charset=$chars" family)
echo "$(wc -w <<<"$chars") characters, covered by: $(tr '\n' ';' <<<"$faces")"
[ -n "$faces" ] || { echo "no installed font has every character: captions would show empty boxes"; exit 1; }
echo "fresh install brings what the window needs"

echo "== $(basename "$next_deb") installed over it"
old_files=$(in_root dpkg-query -L kelvane | sort)
cp "$next_deb" "$root/tmp/"
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$next_deb")" >"$work/upgrade.log" 2>&1 ||
  { tail -30 "$work/upgrade.log"; exit 1; }
grep -F "Unpacking kelvane ($next_version) over ($KELVANE_VERSION)" "$work/upgrade.log" ||
  { echo "apt did not upgrade $KELVANE_VERSION to $next_version:"; cat "$work/upgrade.log"; exit 1; }
installed=$(in_root dpkg-query -W -f='${Version} ${Status}' kelvane)
echo "installed: $installed"
[ "$installed" = "$next_version install ok installed" ] || { echo "not the next release, installed"; exit 1; }
# Every file of the package as the new one has it (dpkg's checksums)...
verify=$(in_root dpkg --verify kelvane) && [ -z "$verify" ] ||
  { echo "installed files differ from the new package's: $verify"; exit 1; }
# ... of the old package's, none that no package owns now, and in the
# folders that are the package's alone, nothing that is not the new one's.
new_files=$(in_root dpkg-query -L kelvane | sort)
left=$(comm -23 <(echo "$old_files") <(echo "$new_files") | while read -r path; do
  if [ -e "$root$path" ] || [ -L "$root$path" ]; then
    in_root dpkg-query -S "$path" >/dev/null 2>&1 || echo "$path"
  fi
done)
own_dirs=$(while read -r path; do
  if [ -d "$root$path" ] && [ ! -L "$root$path" ] && [ "$(in_root dpkg-query -S "$path" 2>/dev/null)" = "kelvane: $path" ]; then
    echo "$path"
  fi
done <<<"$new_files")
[ -n "$own_dirs" ] || { echo "no folder of the package's own to check"; exit 1; }
stray=$(while read -r dir; do
  find "$root$dir" -mindepth 1 -maxdepth 1 -printf '%f\n' | sed "s|^|$dir/|"
done <<<"$own_dirs" | sort | comm -23 - <(echo "$new_files"))
left=$(printf '%s\n%s' "$left" "$stray" | sed '/^$/d')
[ -z "$left" ] || { echo "left of the old package:"; echo "$left"; exit 1; }
echo "the old package's $(wc -l <<<"$old_files") paths: each the new one's or gone;" \
  "nothing else in $(tr '\n' ' ' <<<"$own_dirs")"
KELVANE_VERSION=$next_version "$(dirname "$0")/../app/smoke.sh" "$launcher" "${screenshot%.png}-upgraded.png" \
  "$root/usr/share/applications/$id.desktop"
echo "the next release installed over it opens as $next_version"
