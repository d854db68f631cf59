#!/usr/bin/env bash
# Runs atspi_test.py against the real program on Xvfb, with its own
# session bus, where the AT-SPI bus and registry start on demand.
set -euo pipefail
program=$1
here=$(dirname "$0")

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$work/display")"
# Until the server answers a client, a program started on it may find nothing.
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work"

# Debian's own Python, where python3-pyatspi lives.
dbus-run-session -- /usr/bin/python3 "$here/atspi_test.py" "$program"
