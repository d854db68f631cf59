#!/usr/bin/env bash
# The Qt front end reaches the headers of the floors it builds on, and no
# other front end's: a header of win/ or web/ is not found with its include
# path, though a header of panels/ is.
#   headers_apart.sh COMPILER -IDIR...
set -uo pipefail
compiler=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
probe() {
  printf '#include "%s"\n' "$1" >"$work/probe.cpp"
  shift
  "$compiler" -std=c++17 -fsyntax-only "$@" "$work/probe.cpp" 2>"$work/errors"
}
for header in panels/table.h calc/number.h; do
  if ! probe "$header" "$@"; then
    echo "FAIL: $header is not found from app/"; cat "$work/errors"; status=1
  fi
done
for header in win/ids.h web/json.h; do
  if probe "$header" "$@"; then
    echo "FAIL: $header, another front end's, is found from app/"; status=1
  elif ! grep -qE "No such file|file not found" "$work/errors"; then
    echo "FAIL: $header fails for another reason:"; cat "$work/errors"; status=1
  fi
done
[ "$status" -eq 0 ] && echo "app/ sees the floors' headers and no other front end's"
exit "$status"
