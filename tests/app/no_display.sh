#!/usr/bin/env bash
# Without any graphical session the program says so plainly and fails.
set -uo pipefail
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$1" 2>&1)
status=$?
echo "status $status: $output"
[ "$status" -ne 0 ] && grep -q 'needs a graphical session' <<<"$output"
