#!/usr/bin/env bash
# An upgrade and an uninstall under Wine as a user and a deployment script
# meet them, in a prefix of the test's own. This build's setup installs
# into a folder whose name has spaces and Chinese characters, and the
# program runs from there. The next release (this tree made the next one by
# tests/support/next_release.sh and built in the test's folder) then
# refuses to install, silently, with a non-zero exit and nothing changed,
# while Kelvane runs and while another program holds LICENSE.txt open; with
# both ended it replaces the program in the same folder, with one Apps &
# features entry and no second copy. This build's setup then refuses to
# replace the newer release: silently with exit code 3, and through its
# pages when told no, naming both versions. The entry's silent uninstall
# command, run as written, refuses the same two ways as setup with a
# non-zero exit and nothing changed. The next release given another folder
# asks first on its folder page, and silently moves the install there,
# leaving nothing in the old one; a copy of that
# folder elsewhere uninstalls itself without touching the install's entry
# or shortcut; and the entry's command then leaves nothing behind.
#   upgrade_test.sh BUILD_WIN SOURCE_DIR DIR
set -euo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$2")
source "$(dirname "$0")/wine.sh"
export LANG=zh_CN.UTF-8
dir=$(realpath -m "$3")
wine_setup "$dir"

fail() {
  echo "FAIL: $*"
  exit 1
}

{
  read -r new_version
  read -r new_title
} < <("$source_dir/tests/support/next_release.sh" "$source_dir" "$dir/release")
echo "building $new_version (\"$new_title\") in $dir/release"
"$dir/release/scripts/build-windows" -DBUILD_TESTING=OFF >"$dir/release.log" 2>&1 ||
  { tail -n 30 "$dir/release.log"; fail "the next release does not build"; }
old_setup=$(ls "$build"/kelvane-*-setup.exe)
old_version=$(basename "$old_setup" | sed 's/^kelvane-\(.*\)-setup\.exe$/\1/')
new_setup=$dir/release/build-win/kelvane-$new_version-setup.exe
old_program=$build/win/kelvane.exe
new_program=$dir/release/build-win/win/kelvane.exe
if cmp -s "$old_program" "$new_program"; then fail "the two releases' programs are the same"; fi

folder='C:\Program Files\声学 工具\Kelvane'
installed=$WINEPREFIX/drive_c/Program\ Files/声学\ 工具/Kelvane
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvane'
driver() { (cd "$build/tests/win" && wine ./driver.exe "$@"); }

# Runs the command LINE in the folder DIR as cmd takes it (wine.sh), so
# that /D= and _?=, which NSIS reads to the end of the line unquoted, get
# the folder's name whole.
run() {
  wine_line "cd /d $(winepath -w "$1") && $2"
}

# What the prefix holds, to compare (wine.sh). The caller waits for what
# it started.
snapshot() { wine_snapshot "$dir/$1.txt"; }

# Another program holding $installed\NAME open for reading only, as an
# editor or a virus scanner may: a batch file whose call holds it, until
# the file stop appears.
hold() {
  rm -f "$dir/held" "$dir/stop"
  local held stop
  held=$(winepath -w "$dir/held")
  stop=$(winepath -w "$dir/stop")
  printf '@call :wait <"%s\\%s"\r\n@exit /b\r\n:wait\r\n@if not exist "%s" echo held>"%s"\r\n' \
    "$folder" "$1" "$held" "$held" | iconv -f UTF-8 -t GBK >"$dir/hold.bat"
  printf '@if exist "%s" exit /b\r\n@ping -n 2 127.0.0.1 >nul\r\n@goto wait\r\n' "$stop" >>"$dir/hold.bat"
  wine cmd /c "$(winepath -w "$dir/hold.bat")" &
  holder=$!
  local _
  for _ in $(seq 100); do
    [ -e "$dir/held" ] && return 0
    sleep 0.1
  done
  fail "the batch file does not hold $1"
}
release() {
  touch "$dir/stop"
  wait "$holder"
}

# The entry's silent uninstall command, as written in the registry.
uninstall() {
  local quiet
  quiet=$(wine reg query "$key" /v QuietUninstallString | iconv -f GBK -t UTF-8 | tr -d '\r' |
    sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
  [ -n "$quiet" ] || fail "the entry has no QuietUninstallString"
  wine_line "$quiet"
}

# Runs WHAT (setup or uninstall) and expects a non-zero exit and the state
# of the snapshot BEFORE.
refused() {
  local status=0
  "$1" || status=$?
  [ "$status" -ne 0 ] || fail "$1 $2 exits 0"
  snapshot after
  diff "$dir/$3.txt" "$dir/after.txt" || fail "$1 $2 exits $status but changes the above"
  echo "ok: $1 $2 exits $status and changes nothing"
}
setup() { run "$(dirname "$new_setup")" "$(basename "$new_setup") /S"; }
old_setup() { run "$build" "$(basename "$old_setup") /S"; }

wineserver -w
snapshot clean
run "$build" "$(basename "$old_setup") /S /D=$folder" || fail "the first install exits $?"
cmp "$installed/kelvane.exe" "$old_program" || fail "the first install did not put its program into $folder"
echo "ok: installed into $folder"

wine "$installed/kelvane.exe" &
program=$!
driver wait || fail "the installed program shows no window"
snapshot old
refused setup "with Kelvane running" old
driver close
wait "$program" || fail "kelvane.exe exited with $?"
hold LICENSE.txt
refused setup "while another program holds LICENSE.txt" old
release

setup || fail "the upgrade exits $?"
cmp "$installed/kelvane.exe" "$new_program" || fail "the upgrade did not replace the program in $folder"
copies=$(find "$WINEPREFIX/drive_c" -path "$WINEPREFIX/drive_c/windows" -prune -o -iname kelvane.exe -print)
[ "$copies" = "$installed/kelvane.exe" ] || fail "the upgrade leaves these programs: $copies"
# reg writes in the prefix's code page, GBK.
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | iconv -f GBK -t UTF-8 | tr -d '\r' >"$dir/entries.txt"
[ "$(grep -cE '^ +DisplayName +REG_SZ +Kelvane$' "$dir/entries.txt")" = 1 ] ||
  fail "not one Apps & features entry: $(cat "$dir/entries.txt")"
wine reg query "$key" | iconv -f GBK -t UTF-8 | tr -d '\r' >"$dir/entry.txt"
size=$(cd "$installed" && cat kelvane.exe LICENSE.txt uninstall.exe | wc -c)
for expected in "DisplayVersion REG_SZ $new_version" "InstallLocation REG_SZ $folder" \
  "UninstallString REG_SZ \"$folder\\uninstall.exe\" _?=$folder" \
  "QuietUninstallString REG_SZ \"$folder\\uninstall.exe\" /S _?=$folder" "EstimatedSize REG_DWORD $(printf '0x%x' $(((size + 1023) / 1024)))"; do
  read -r name type value <<<"$expected"
  grep -qxF "    $name    $type    $value" "$dir/entry.txt" || fail "the entry lacks $name = $value: $(cat "$dir/entry.txt")"
done
echo "ok: the upgrade replaces the program in $folder, with one entry for $new_version"

wineserver -w
snapshot upgraded
status=0
old_setup || status=$?
[ "$status" = 3 ] || fail "$old_version's setup /S over $new_version exits $status, not 3"
snapshot after
diff "$dir/upgraded.txt" "$dir/after.txt" || fail "$old_version's setup /S over $new_version changes the above"
echo "ok: $old_version's setup /S over $new_version exits 3 and changes nothing"
wine_pages "$build" "$dir/downgrade.txt" "\"$(winepath -w "$old_setup")\"" no
grep -qxF "box: Kelvane $old_version 安装 | 是(&Y) | 否(&N) | 已安装的 Kelvane $new_version 比本安装程序的 $old_version 新。" \
  "$dir/downgrade.txt" || fail "$old_version's setup does not ask, naming both versions"
grep -qxF "要用 $old_version 替换 $new_version 吗？" "$dir/downgrade.txt" || fail "$old_version's setup does not ask to replace"
[ "$wine_status" = 3 ] || fail "$old_version's setup told no exits $wine_status, not 3"
wineserver -w
snapshot after
diff "$dir/upgraded.txt" "$dir/after.txt" || fail "$old_version's setup told no changes the above"
echo "ok: $old_version's setup asks before replacing $new_version, and told no exits 3 and changes nothing"

wine "$installed/kelvane.exe" &
program=$!
driver example || fail "the upgraded program does not calculate"
snapshot new
refused uninstall "with Kelvane running" new
driver close
wait "$program" || fail "kelvane.exe exited with $?"
hold LICENSE.txt
refused uninstall "while another program holds LICENSE.txt" new
release

# One install at a time: given another folder, the next release moves the
# install there, the old folder and those the first install made removed.
other='C:\Users\Public\其他 位置\Kelvane'
moved=$WINEPREFIX/drive_c/users/Public/其他\ 位置/Kelvane
snapshot before-move
# On the folder page it asks first, naming both folders; told no, the user
# is back on the page, and cancelling changes nothing.
wine_pages "$build" "$dir/move.txt" "\"$(winepath -w "$new_setup")\"" no "$other"
grep -qxF "box: Kelvane $new_version 安装 | 是(&Y) | 否(&N) | Kelvane $new_version 已安装在：" "$dir/move.txt" &&
  grep -qxF "$folder" "$dir/move.txt" && grep -qxF "安装到 $other 会先把它从那里移除。要继续吗？" "$dir/move.txt" ||
  fail "the folder page does not ask before moving the install"
[ "$wine_status" = 1 ] || fail "setup cancelled after no to the move exits $wine_status"
wineserver -w
snapshot after
diff "$dir/before-move.txt" "$dir/after.txt" || fail "setup told no to the move changes the above"
echo "ok: the folder page asks before moving the install, and told no changes nothing"
run "$(dirname "$new_setup")" "$(basename "$new_setup") /S /D=$other" || fail "the move exits $?"
wineserver -w
[ ! -e "$WINEPREFIX/drive_c/Program Files/声学 工具" ] || fail "the move leaves $(find "$installed/../..")"
copies=$(find "$WINEPREFIX/drive_c" -path "$WINEPREFIX/drive_c/windows" -prune -o -iname kelvane.exe -print)
[ "$copies" = "$moved/kelvane.exe" ] || fail "the move leaves these programs: $copies"
wine reg query "$key" | iconv -f GBK -t UTF-8 | tr -d '\r' >"$dir/entry.txt"
grep -qxF "    InstallLocation    REG_SZ    $other" "$dir/entry.txt" || fail "the entry after the move: $(cat "$dir/entry.txt")"
echo "ok: the next release given $other moves the install there, whole"

# A copy of the folder elsewhere is no install of its own: its uninstaller
# removes the copy and leaves the entry and the shortcut, which are the
# install's.
snapshot moved
mkdir -p "$WINEPREFIX/drive_c/副本"
cp -a "$moved" "$WINEPREFIX/drive_c/副本/"
wine_line '"C:\副本\Kelvane\uninstall.exe" /S _?=C:\副本\Kelvane' || fail "the copy's uninstaller exits $?"
wineserver -w
rmdir "$WINEPREFIX/drive_c/副本" || fail "the copy's uninstaller leaves $(ls -A "$WINEPREFIX/drive_c/副本")"
snapshot after
diff "$dir/moved.txt" "$dir/after.txt" || fail "the copy's uninstaller changes the above"
echo "ok: a copy's uninstaller removes the copy alone"

uninstall || fail "the uninstall exits $?"
wineserver -w
snapshot uninstalled
diff "$dir/clean.txt" "$dir/uninstalled.txt" || fail "install, upgrade, move and uninstall leave the above behind"
echo "ok: the entry's silent uninstall command exits 0 and leaves nothing behind"

# Passed: wine.sh's cleanup removes the prefix and the release's build.
