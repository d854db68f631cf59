# A private X server (Xvfb) for a test or a benchmark. Source this file
# from bash, then:
#
#   xvfb_start [WIDTHxHEIGHTxDEPTH]     (default 800x600x24)
#       Starts Xvfb on a display no other server uses (Xvfb picks it), waits
#       until the server answers a client, and exports DISPLAY. XVFB_PID is
#       the server's process id. On failure it prints the server's log and
#       returns 1.
#   xvfb_stop
#       Kills that server by its PID and waits for it to end. Harmless when
#       none was started or it was stopped already, so it can go in an EXIT
#       trap:  trap 'xvfb_stop; rm -rf "$work"' EXIT
#
# The server listens on no TCP port, only on its local sockets, and does not
# reset when its last client leaves: by default an X server then starts
# over, dropping every client still connecting, so a test whose programs
# come and go one after another (a probe, a bus launcher, the program)
# could find the display gone ("could not connect to display", then "X
# connection broken"). Needs xvfb and xwininfo (x11-utils).

XVFB_PID=
_xvfb_dir=

xvfb_start() {
  local screen=${1:-800x600x24}
  _xvfb_dir=$(mktemp -d) || return 1
  # Xvfb writes the display's number to this descriptor once it accepts
  # connections.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$_xvfb_dir/display" 2>"$_xvfb_dir/log" &
  XVFB_PID=$!
  # Limits for a slow machine, not pauses: each loop ends when it can.
  local deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ -s "$_xvfb_dir/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  if ! [ -s "$_xvfb_dir/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$_xvfb_dir/log" >&2
    xvfb_stop
    return 1
  fi
  export DISPLAY=":$(cat "$_xvfb_dir/display")"
  # Until the server answers a client, a program started on it may find
  # nothing.
  deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    xwininfo -root >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "Xvfb on $DISPLAY does not answer:" >&2
  cat "$_xvfb_dir/log" >&2
  xvfb_stop
  return 1
}

xvfb_stop() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
  if [ -n "$_xvfb_dir" ]; then rm -rf "$_xvfb_dir"; fi
  _xvfb_dir=
  return 0
}
