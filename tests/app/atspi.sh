#!/usr/bin/env bash
# Runs atspi_test.py against the real program on Xvfb, with its own
# session bus, where the AT-SPI bus and registry start on demand.
#   atspi.sh PROGRAM VERSION       (the title must be "Kelvane V" VERSION)
set -euo pipefail
program=$1
version=$2
here=$(dirname "$0")

source "$here/../support/xvfb.sh"

work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT

xvfb_start 800x600x24
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work"

# Debian's own Python, where python3-pyatspi lives.
dbus-run-session -- /usr/bin/python3 "$here/atspi_test.py" "$program" "$version"
