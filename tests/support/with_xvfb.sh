#!/usr/bin/env bash
# Runs a command on a private X server of its own (xvfb.sh), for a browser
# that needs a display even to draw nothing on it, and stops the server
# after it:  with_xvfb.sh COMMAND [ARG...]
set -uo pipefail
source "$(dirname "$0")/xvfb.sh"
trap 'xvfb_stop' EXIT
xvfb_start 1920x1200x24 || exit 1
"$@"
