#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests start from, once per build, in
# DIR/prefix; each test runs in a copy of its own (tests/win/wine.sh).
#   prefix.sh DIR
set -euo pipefail
source "$(dirname "$0")/wine.sh"
export LANG=zh_CN.UTF-8
wine_template "$1"
echo "made $1/prefix ($(du -sh "$1/prefix" | cut -f1))"
