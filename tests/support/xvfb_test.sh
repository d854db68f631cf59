#!/usr/bin/env bash
# xvfb.sh as its users rely on it: the server answers on DISPLAY at the
# size asked for, keeps what a client left when the client is gone, two at
# once get displays of their own, and xvfb_stop, even from an EXIT trap,
# leaves no server behind.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

source "$here/xvfb.sh"
xvfb_start 640x480x24
first_display=$DISPLAY
first_pid=$XVFB_PID
echo "started $first_display, pid $first_pid"
geometry=$(xwininfo -root | sed -n 's/.*-geometry \([0-9]*x[0-9]*\).*/\1/p')
[ "$geometry" = 640x480 ] || fail "root window is '$geometry', expected 640x480"

# The server does not start over when its last client leaves: a property
# one client set on the root window is there for the next.
xprop -root -f KELVANE_PROBE 8s -set KELVANE_PROBE kept
probe=$(xprop -root KELVANE_PROBE)
[ "$probe" = 'KELVANE_PROBE(STRING) = "kept"' ] || fail "the server reset when its last client left: '$probe'"

# A second server, in a shell of its own, while the first runs; it ends its
# server from its EXIT trap.
second=$(bash -c 'set -euo pipefail; source "$1"; trap xvfb_stop EXIT; xvfb_start
                  echo "$DISPLAY $XVFB_PID $(xwininfo -root | sed -n "s/.*-geometry \([0-9]*x[0-9]*\).*/\1/p")"' \
  _ "$here/xvfb.sh")
read -r second_display second_pid second_geometry <<<"$second"
echo "second: $second_display, pid $second_pid, $second_geometry"
[ "$second_display" != "$first_display" ] || fail "both servers on $first_display"
[ "$second_geometry" = 800x600 ] || fail "default screen is '$second_geometry', expected 800x600"
kill -0 "$second_pid" 2>/dev/null && fail "the EXIT trap left the second server (pid $second_pid) running"
xwininfo -root >/dev/null 2>&1 || fail "the first server stopped answering when the second ended"

xvfb_stop
kill -0 "$first_pid" 2>/dev/null && fail "xvfb_stop left pid $first_pid running"
DISPLAY=$first_display xwininfo -root >/dev/null 2>&1 && fail "$first_display still answers after xvfb_stop"
[ -z "$XVFB_PID" ] || fail "XVFB_PID is still '$XVFB_PID' after xvfb_stop"
xvfb_stop || fail "a second xvfb_stop failed"

# A screen Xvfb refuses: xvfb_start says so and fails, and leaves nothing.
if (xvfb_start 1x1x7 2>/dev/null); then fail "xvfb_start succeeded with a 7-bit screen"; fi

[ "$failures" -eq 0 ] && echo "xvfb.sh starts, answers and stops"
exit "$failures"
