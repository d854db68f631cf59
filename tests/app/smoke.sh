#!/usr/bin/env bash
# Starts the real program on a real X server (Xvfb): its window must map
# with its title, a size the user cannot change, and the window class its
# desktop entry names. Saves a screenshot.
#   KELVANE_VERSION=VERSION smoke.sh PROGRAM SCREENSHOT DESKTOP-ENTRY
# The title must be "Kelvane V" and that version.
set -euo pipefail
program=$1
screenshot=$2
entry=$3
title="Kelvane V${KELVANE_VERSION:?the version the title must show}"

source "$(dirname "$0")/../support/xvfb.sh"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  xvfb_stop
}
trap cleanup EXIT

xvfb_start 800x600x24
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

"$program" &
pids+=($!)

# Until it maps, with a limit for a slow machine rather than a pause.
window=
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  window=$(xwininfo -name "$title" 2>/dev/null | awk '/Window id:/ {print $4}') || true
  if [ -n "$window" ] && xwininfo -id "$window" | grep -q 'Map State: IsViewable'; then break; fi
  window=
  sleep 0.05
done
[ -n "$window" ] || { echo "no mapped window titled '$title'"; exit 1; }
echo "mapped: $window '$title'"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
echo "size hints: minimum $min, maximum $max"
[ -n "$min" ] && [ "$min" = "$max" ] || { echo "the window can be resized"; exit 1; }

# WM_CLASS(STRING) = "kelvane", "Kelvane": instance, then class.
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
echo "window class: '$class', desktop entry: '$wanted'"
[ -n "$class" ] && [ "$class" = "$wanted" ] || { echo "the window class does not match the desktop entry"; exit 1; }

# The first paint has landed when the window shows more than its ground
# and two pictures in a row are the same.
mkdir -p "$(dirname "$screenshot")"
picture() { xwd -silent -id "$window" | xwdtopnm 2>/dev/null; }
last=
settled=
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
  now=$(picture | pnmtopng | base64 -w0)
  if [ "$now" = "$last" ] && [ "$(base64 -d <<<"$now" | pngtopnm | ppmhist -noheader | wc -l)" -gt 2 ]; then
    settled=yes
    break
  fi
  last=$now
  sleep 0.05
done
[ -n "$settled" ] || { echo "the window's first paint did not settle"; exit 1; }
base64 -d <<<"$now" >"$screenshot"
echo "screenshot: $screenshot"
