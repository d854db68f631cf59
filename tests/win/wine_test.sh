#!/usr/bin/env bash
# One test of the Windows build under Wine, in a prefix and on an Xvfb of
# its own (tests/win/wine.sh):
#
#   wine_test.sh BUILD_WIN DIR calc
#   wine_test.sh BUILD_WIN DIR cases CASES OUTCOMES   answers as the native core's
#   wine_test.sh BUILD_WIN DIR state DPI WxH PASTES   the window at a DPI
#   wine_test.sh BUILD_WIN DIR box LANG LANGID        the message box in a language
#   wine_test.sh BUILD_WIN DIR screenshot PNG         the window as the user sees it
#   wine_test.sh BUILD_WIN DIR memory                 memory through panel switches
#   wine_test.sh BUILD_WIN DIR reader                 every control as MSAA tells it
set -euo pipefail
build=$(realpath "$1")
dir=$2
kind=$3
shift 3
source "$(dirname "$0")/wine.sh"

export LANG=zh_CN.UTF-8
dpi=96
case $kind in
  state) dpi=$1 ;;
  box) LANG=$1 ;;
esac
wine_setup "$dir" "$dpi"

program=$build/win/kelvane.exe
driver() { (cd "$build/tests/win" && wine ./driver.exe "$@"); }

if [ "$kind" = calc ]; then
  cd "$build/tests/calc"
  wine ./calc_tests.exe
  exit
fi

wine "$program" &
program_pid=$!
driver wait

status=0
case $kind in
  cases)
    # The answers, byte for byte the native core's.
    driver cases <"$1" >"$dir/outcomes.txt"
    if ! cmp "$dir/outcomes.txt" "$2"; then
      diff "$2" "$dir/outcomes.txt" || true
      status=1
    fi
    echo "$(wc -l <"$dir/outcomes.txt") cases answered"
    ;;
  state)
    driver state "$2" <"$3" || status=1
    ;;
  box)
    driver box "$2" || status=1
    ;;
  memory)
    driver memory || status=1
    ;;
  reader)
    (cd "$build/tests/win" && wine ./reader.exe panels) || status=1
    ;;
  screenshot)
    # The window alone, cropped from the screen, with a worked example.
    driver example
    xwd -root -silent >"$dir/screen.xwd"
    geometry=$(xwininfo -root -tree | awk '/"Kelvane V/ { print $(NF-1); exit }')
    IFS='x+' read -r width height left top <<<"$geometry"
    xwdtopnm "$dir/screen.xwd" 2>/dev/null |
      pnmcut -left "$left" -top "$top" -width "$width" -height "$height" | pnmtopng >"$1"
    echo "saved $1 ($geometry)"
    ;;
esac

driver close
wait "$program_pid" || { echo "kelvane.exe exited with $?"; status=1; }
exit $status
