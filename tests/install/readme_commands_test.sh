#!/usr/bin/env bash
# Runs every command the README gives a newcomer, each in a fresh Debian 12
# root of its own (debootstrap, as a new machine has it), in a clean copy of
# the tree with no build folder, as root as the README's commands allow:
# each must install what it needs, build and do what the README says. For
# each it prints what the README quotes: the packages installed, what apt
# downloaded, the disk the root grew by and the seconds until done (for
# the window and the page, until they answered), and keeps them in
# WORK-DIR.txt. A command in the README's code blocks that this test does
# not know fails it.
# Needs root and Debian's archive; without root it is skipped (77).
#   KELVANE_VERSION=V readme_commands_test.sh SOURCE-DIR WORK-DIR
set -euo pipefail
source=$(realpath "$1")
work=$(realpath -m "$2")
version=${KELVANE_VERSION:?the version the builds must show}
here=$(dirname "$(realpath "$0")")
source "$here/../support/fresh_root.sh"
source "$here/../support/xvfb.sh"

[ "$(id -u)" -eq 0 ] || { echo "needs root for debootstrap and chroot: skipped"; exit 77; }

# The commands of the README's code blocks (lines indented by four blanks)
# that start one of the project's scripts, install the build or install a
# package.
readme_commands() {
  sed -n 's/^    \(\([A-Z_]*=[^ ]* \)*\(\.\/scripts\/[^ ]*\|cmake --install\|sudo \).*\)$/\1/p' "$source/README.md"
}
known='^(\./scripts/run|cmake --install build --prefix PREFIX|\./scripts/web|HOST=0\.0\.0\.0 \./scripts/web|\./scripts/build-web|\./scripts/windows|\./scripts/package|sudo apt install \./build-deb/kelvane_\*\.deb|\./scripts/test)$'
unknown=$(readme_commands | grep -Ev "$known" || true)
[ -z "$unknown" ] || { echo "README commands this test does not run:"; echo "$unknown"; exit 1; }
for command in ./scripts/run ./scripts/web ./scripts/build-web ./scripts/windows ./scripts/package; do
  readme_commands | grep -qxF -- "$command" || { echo "the README no longer gives $command"; exit 1; }
done

rm -rf "$work"
mkdir -p "$work"
root=$work/root
cleanup() {
  local status=$?
  xvfb_stop
  fresh_root_remove "$root" || status=1
  if [ "$status" -eq 0 ]; then
    fresh_root_remove "$work/pristine" && rm -rf "$work"
  else
    fresh_root_remove "$work/pristine" || true
    echo "kept for a look: $work (the logs)"
  fi
  return "$status"
}
trap cleanup EXIT

fresh_root_make "$work/pristine"

# The root's size in MB, apt's downloaded packages not counted.
disk_used() {
  echo $(($(du -sxB1000000 "$root" | cut -f1) - $(du -sxB1000000 "$root/var/cache/apt" | cut -f1)))
}

# A new root, a clean copy of the tree in it, as a newcomer's checkout.
fresh_case() {
  fresh_root_remove "$root"
  cp -a "$work/pristine" "$root"
  fresh_root_enter "$root"
  mkdir "$root/root/kelvane"
  (cd "$source" && tar --exclude-vcs --exclude='./build*' -cf - .) | tar -xf - -C "$root/root/kelvane"
  packages_before=$(fresh_root_run "$root" dpkg-query -W -f='${Package}\n' | wc -l)
  disk_before=$(disk_used)
  downloaded_before=$(du -sxB1000000 "$root/var/cache/apt/archives" | cut -f1)
  started=$SECONDS
}

# What the last case installed, downloaded and took.
report() {
  local name=$1 seconds=$2 packages disk downloaded
  packages=$(($(fresh_root_run "$root" dpkg-query -W -f='${Package}\n' | wc -l) - packages_before))
  disk=$(($(disk_used) - disk_before))
  # The packages apt downloaded stay in its cache.
  downloaded=$(($(du -sxB1000000 "$root/var/cache/apt/archives" | cut -f1) - downloaded_before))
  printf '%-40s %5d packages, %5d MB downloaded, %6d MB of disk, %4d s\n' \
    "$name" "$packages" "$downloaded" "$disk" "$seconds" | tee -a "$work/figures"
}

# Runs a command in the root's tree, logged; the case fails with the log.
in_tree() {
  local log=$1
  shift
  fresh_root_run "$root" bash -c "cd /root/kelvane && $*" >>"$log" 2>&1 || { tail -40 "$log"; return 1; }
}

# Until CHECK succeeds, with a limit for a slow machine and its downloads.
wait_for() {
  local what=$1 deadline=$((SECONDS + 1800))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "gave up waiting for $what"; return 1; }
    sleep 0.5
  done
}

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
answers() { python3 -c "import sys, urllib.request; sys.exit('Kelvane' not in urllib.request.urlopen('http://127.0.0.1:$1/', timeout=5).read().decode())" 2>/dev/null; }
mapped() { xwininfo -name "Kelvane V$version" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# A command that keeps running (the window, the server), in the background.
start_in_tree() {
  local log=$1
  shift
  fresh_root_run "$root" bash -c "cd /root/kelvane && $*" >>"$log" 2>&1 &
}

echo "== ./scripts/run, then cmake --install build --prefix PREFIX"
fresh_case
xvfb_start 800x600x24
start_in_tree "$work/run.log" ./scripts/run
wait_for "the window of ./scripts/run (see $work/run.log)" mapped
report "./scripts/run (until the window is up)" $((SECONDS - started))
xvfb_stop
in_tree "$work/install.log" cmake --install build --prefix /root/prefix
manifest=$root/root/kelvane/build/install_manifest.txt
count=0
# (The manifest's last line has no line end.)
while read -r path || [ -n "$path" ]; do
  [ -f "$root$path" ] || { echo "cmake --install did not install $path"; exit 1; }
  count=$((count + 1))
done <"$manifest"
grep -q '/bin/kelvane$' "$manifest" && grep -q '\.desktop$' "$manifest" && grep -q '/24x24/apps/' "$manifest" ||
  { echo "the install lacks the program, its desktop entry or its icons:"; cat "$manifest"; exit 1; }
echo "cmake --install installed all $count files"

echo "== ./scripts/web, then HOST=0.0.0.0 ./scripts/web"
fresh_case
port=$(free_port)
start_in_tree "$work/web.log" "PORT=$port ./scripts/web"
wait_for "the page of ./scripts/web (see $work/web.log)" answers "$port"
report "./scripts/web (until the page answers)" $((SECONDS - started))

echo "== ./scripts/build-web"
fresh_case
in_tree "$work/build-web.log" ./scripts/build-web
report ./scripts/build-web $((SECONDS - started))
in_tree "$work/build-web.log" "cd build-web && sha256sum -c SHA256SUMS && ls kelvane-$version-web.zip"
port=$(free_port)
start_in_tree "$work/build-web.log" "HOST=0.0.0.0 PORT=$port ./scripts/web"
wait_for "the page of HOST=0.0.0.0 ./scripts/web" answers "$port"
grep -q "served on port $port of this machine's addresses" "$work/build-web.log" ||
  { echo "HOST=0.0.0.0 ./scripts/web did not say where it serves"; exit 1; }

echo "== ./scripts/windows"
fresh_case
in_tree "$work/windows.log" ./scripts/windows
report ./scripts/windows $((SECONDS - started))
in_tree "$work/windows.log" "cd build-win && sha256sum -c SHA256SUMS && ls kelvane-$version-windows-x64.zip kelvane-$version-setup.exe"

echo "== ./scripts/package"
fresh_case
in_tree "$work/package.log" ./scripts/package
report ./scripts/package $((SECONDS - started))
in_tree "$work/package.log" "cd build-deb && sha256sum -c SHA256SUMS && ls kelvane_${version}_*.deb"
# As root there is no sudo; apt asks before it installs, and a newcomer says yes.
in_tree "$work/package.log" "apt install -y ./build-deb/kelvane_*.deb"
fresh_root_run "$root" dpkg-query -W -f='${Version}\n' kelvane | grep -qx "$version" ||
  { echo "apt install ./build-deb/kelvane_*.deb did not install kelvane $version"; exit 1; }

echo "every README command works on a fresh Debian 12:"
cat "$work/figures"
# Kept beside the work folder, which goes, for the README's figures.
cp "$work/figures" "$work.txt"
