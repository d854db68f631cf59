#!/usr/bin/env bash
# The package script never deletes or overwrites what it did not make: given
# a folder that holds anything else, or a path that is not a folder, it
# refuses before building, saying why, and leaves everything as it was.
#   package_refuses_test.sh SOURCE-DIR WORK-DIR
set -euo pipefail
source=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# Each case: a folder made by the set-up, what the script is given.
check() {
  local name=$1 given=$2 before after output status=0
  before=$(cd "$work/$name" && find . -printf '%p %s %y\n' -exec md5sum {} \; 2>/dev/null | sort)
  output=$("$source/scripts/package" "$given" 2>&1) || status=$?
  after=$(cd "$work/$name" && find . -printf '%p %s %y\n' -exec md5sum {} \; 2>/dev/null | sort)
  echo "$name: status $status: $output"
  [ "$status" -eq 2 ] || { echo "$name: expected the refusal's status 2"; exit 1; }
  grep -qF "$3" <<<"$output" || { echo "$name: the message does not say \"$3\""; exit 1; }
  [ "$before" = "$after" ] || { echo "$name: the folder changed:"; diff <(echo "$before") <(echo "$after"); exit 1; }
}

mkdir "$work/unrelated"
echo "the user's own notes" >"$work/unrelated/notes.txt"
check unrelated "$work/unrelated" 'holds "notes.txt", which it did not make'

# An earlier run's package next to someone else's folder: nothing goes.
mkdir -p "$work/mixed/photos"
echo "an earlier run's package" >"$work/mixed/kelvane_1.0_amd64.deb"
echo "a photo" >"$work/mixed/photos/1.jpg"
check mixed "$work/mixed" 'holds "photos", which it did not make'

# Hidden files count too.
mkdir "$work/hidden"
echo "settings" >"$work/hidden/.profile"
check hidden "$work/hidden" 'holds ".profile", which it did not make'

mkdir "$work/file"
echo "not a folder" >"$work/file/packages"
check file "$work/file/packages" 'is not a folder'

# Not even an empty folder behind a link.
mkdir -p "$work/link/empty"
ln -s empty "$work/link/packages"
check link "$work/link/packages" 'is a symbolic link'
echo "refused every folder it did not make, and changed nothing"
