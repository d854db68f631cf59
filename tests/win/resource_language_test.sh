#!/usr/bin/env bash
# Every resource of each Windows program named (the icons, the dialogs,
# the manifest, the version block) is in Chinese (PRC), 0x0804 = 2052, as
# wrestool (icoutils) lists them.
#   resource_language_test.sh FILE.exe...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: resource_language_test.sh FILE.exe..." >&2; exit 2; }
failed=0
for file in "$@"; do
  list=$(wrestool -l "$file")
  others=$(grep -v -- '--language=2052 ' <<<"$list" || true)
  if [ -z "$list" ] || [ -n "$others" ]; then
    echo "FAIL: $(basename "$file") has resources in another language than Chinese (PRC):"
    echo "${others:-(no resources)}"
    failed=1
  else
    echo "ok: $(basename "$file"): $(wc -l <<<"$list") resources, all in Chinese (PRC)"
  fi
done
exit $failed
