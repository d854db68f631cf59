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
#   wine_test.sh BUILD_WIN DIR setup-screenshot PNG   the installer's first page
#
# In the language KELVANE_WINE_LANG names (zh_CN.UTF-8 without it), which
# Wine takes its user's UI language from (LC_MESSAGES, through LANG); the
# programs must then speak the form KELVANE_TEST_FORM names.
set -euo pipefail
build=$(realpath "$1")
dir=$2
kind=$3
shift 3
source "$(dirname "$0")/wine.sh"

export LANG=${KELVANE_WINE_LANG:-zh_CN.UTF-8}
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

# The language asked for is the one the programs read.
if [ -n "${KELVANE_WINE_LANG:-}" ]; then
  case $LANG in
    C) ui=en-US ;;
    *)
      ui=${LANG%%.*}
      ui=${ui/_/-}
      ;;
  esac
  driver languages "$ui"
fi

# The window whose title starts as PATTERN (an awk pattern) says, cropped
# from the screen into the PNG file OUT.
photograph() {
  local geometry width height left top
  xwd -root -silent >"$dir/screen.xwd"
  geometry=$(xwininfo -root -tree | awk "/$1/ { print \$(NF-1); exit }")
  IFS='x+' read -r width height left top <<<"$geometry"
  xwdtopnm "$dir/screen.xwd" 2>/dev/null |
    pnmcut -left "$left" -top "$top" -width "$width" -height "$height" | pnmtopng >"$2"
  echo "saved $2 ($geometry)"
}

if [ "$kind" = setup-screenshot ]; then
  # The installer's window alone, cropped from the screen, once its first
  # page is ready.
  setup=$(ls "$build"/kelvane-*-setup.exe)
  wine "$setup" &
  (cd "$build/tests/win" && wine ./reader.exe first-page)
  photograph '"Kelvane [0-9]' "$1"
  exit
fi

wine "$program" &
program_pid=$!
driver wait

status=0
case $kind in
  cases)
    # The answers, byte for byte the native core's, or in another form
    # the native core's as that form writes them.
    expected=$2
    if [ -n "${KELVANE_TEST_FORM:-}" ]; then
      expected=$dir/expected.txt
      driver in-form <"$2" >"$expected"
    fi
    driver cases <"$1" >"$dir/outcomes.txt"
    if ! cmp "$dir/outcomes.txt" "$expected"; then
      diff "$expected" "$dir/outcomes.txt" || true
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
    photograph '"Kelvane V' "$1"
    ;;
esac

driver close
wait "$program_pid" || { echo "kelvane.exe exited with $?"; status=1; }
exit $status
