#!/usr/bin/env bash
# scripts/run without a graphical session says so and stops before it
# installs or builds anything: the package and build tools it would call
# first are stand-ins here that leave a mark.
#   run_no_display.sh SOURCE-DIR
set -uo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in apt-get dpkg-query sudo cmake; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/called"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
output=$(env -u DISPLAY -u WAYLAND_DISPLAY PATH="$work/bin:$PATH" "$source/scripts/run" 2>&1)
status=$?
echo "status $status: $output"
[ "$status" -ne 0 ] || { echo "FAIL: scripts/run succeeded without a graphical session"; exit 1; }
grep -q 'needs a graphical session' <<<"$output" || { echo "FAIL: it did not say why"; exit 1; }
if [ -e "$work/called" ]; then
  echo "FAIL: it went on to: $(cat "$work/called")"
  exit 1
fi
echo "scripts/run stops at once without a graphical session"
