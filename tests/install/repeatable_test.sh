#!/usr/bin/env bash
# Two builds of one commit give the same bytes: the tree is copied (as
# scripts/package copies it) into another folder and built there, later,
# as a user would build it (scripts/build-web, scripts/build-windows,
# scripts/package) in another time zone, locale and umask; what a user
# downloads must be byte for byte what the main builds made. On a
# difference it shows diffoscope's account of it. Each SHA256SUMS the
# builds write must check.
#   repeatable_test.sh SOURCE-DIR WEB-BUILD WIN-BUILD PACKAGE-DIR VERSION WORK-DIR
set -euo pipefail
# The packages are built for this machine's architecture.
arch=$(dpkg --print-architecture)
source=$1
web=$2
win=$3
packages=$4
version=$5
work=$6
rm -rf "$work"
mkdir -p "$work"
copy="$work/another/folder/kelvane"
mkdir -p "$copy"
(cd "$source" && tar --exclude-vcs --exclude='./build*' -cf - .) | tar -xf - -C "$copy"

# Besides the folder and the time, the copy is built in another time zone
# (a zip's dates are local times), locale and umask (files' modes).
vary=(env TZ=Asia/Shanghai)
if locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then vary+=(LC_ALL=zh_CN.UTF-8); fi
echo "== the copy in $copy, built with umask 0002, ${vary[*]:1}"
build() {
  local log="$work/$1.log"
  shift
  (umask 0002 && "${vary[@]}" "$@") >"$log" 2>&1 || { tail -40 "$log"; exit 1; }
}
build web "$copy/scripts/build-web"
# Without the tests' Windows programs, which the main build has and a user
# does not need: the program and its downloads must not depend on them.
build windows "$copy/scripts/build-windows" -DBUILD_TESTING=OFF
# Without the package's own tests: they change nothing in it (the same
# .deb either way), and the main build ran them.
build package env DEB_BUILD_OPTIONS=nocheck "$copy/scripts/package" "$work/packages"

echo "== compared byte for byte"
pairs=(
  "$web/kelvane-$version-web.zip" "$copy/build-web/kelvane-$version-web.zip"
  "$win/win/kelvane.exe" "$copy/build-win/win/kelvane.exe"
  "$win/kelvane-$version-windows-x64.zip" "$copy/build-win/kelvane-$version-windows-x64.zip"
  "$win/kelvane-$version-setup.exe" "$copy/build-win/kelvane-$version-setup.exe"
  "$packages/kelvane_${version}_${arch}.deb" "$work/packages/kelvane_${version}_${arch}.deb"
  "$packages/kelvane-dbgsym_${version}_${arch}.deb" "$work/packages/kelvane-dbgsym_${version}_${arch}.deb"
  "$web/SHA256SUMS" "$copy/build-web/SHA256SUMS"
  "$win/SHA256SUMS" "$copy/build-win/SHA256SUMS"
  "$packages/SHA256SUMS" "$work/packages/SHA256SUMS"
)
differ=0
for ((i = 0; i < ${#pairs[@]}; i += 2)); do
  first=${pairs[i]} second=${pairs[i + 1]}
  if [ ! -f "$first" ] || [ ! -f "$second" ]; then
    differ=1
    echo "MISSING: $(ls "$first" "$second" 2>&1 >/dev/null)"
  elif cmp -s "$first" "$second"; then
    echo "same: $(basename "$first") $(sha256sum <"$first" | cut -c1-16)…"
  else
    differ=1
    echo "DIFFERS: $first and $second"
    if command -v diffoscope >/dev/null; then
      diffoscope --text - "$first" "$second" 2>&1 | head -n 150 || true
    else
      cmp -l "$first" "$second" | head -n 20 || true
    fi
  fi
done

echo "== SHA256SUMS"
# Each folder's sums name what a user downloads from it, and check.
sums() {
  local dir=$1 named
  shift
  [ -f "$dir/SHA256SUMS" ] || { echo "no $dir/SHA256SUMS"; differ=1; return; }
  named=$(cut -c67- "$dir/SHA256SUMS" | tr '\n' ' ')
  [ "$named" = "$* " ] || { echo "$dir/SHA256SUMS names \"$named\", not \"$* \""; differ=1; }
  (cd "$dir" && sha256sum --strict -c SHA256SUMS) || { echo "$dir/SHA256SUMS does not check"; differ=1; }
}
for build in "$web:$win:$packages" "$copy/build-web:$copy/build-win:$work/packages"; do
  IFS=: read -r web_dir win_dir deb_dir <<<"$build"
  sums "$web_dir" "kelvane-$version-web.zip"
  sums "$win_dir" "kelvane-$version-windows-x64.zip" "kelvane-$version-setup.exe"
  sums "$deb_dir" "kelvane_${version}_${arch}.deb" "kelvane-dbgsym_${version}_${arch}.deb"
done
[ "$differ" -eq 0 ] || exit 1
rm -rf "$work"
echo "every artifact is the same bytes in both builds"
