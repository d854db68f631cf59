#!/usr/bin/env bash
# The installer and the portable program under Wine, in a prefix of the
# test's own: a portable run writes no file and no registry key; a silent
# install puts the program, its Start-menu entry and its Apps & features
# entry in place (the uninstaller's resources in Chinese, as the
# installer's), the entry starts it, and a silent uninstall takes all of it
# away again.
#   install_test.sh BUILD_WIN DIR
set -euo pipefail
build=$(realpath "$1")
dir=$2
source "$(dirname "$0")/wine.sh"
export LANG=zh_CN.UTF-8
wine_setup "$dir"

setup=$(ls "$build"/kelvane-*-setup.exe)
version=$(basename "$setup" | sed 's/^kelvane-\(.*\)-setup\.exe$/\1/')
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvane'
driver() { (cd "$build/tests/win" && wine ./driver.exe "$@"); }
fail() {
  echo "FAIL: $*"
  exit 1
}
# Everything the user's registry and the prefix's files hold, to compare
# (wine.sh), once nothing runs.
snapshot() {
  wineserver -w
  wine_snapshot "$dir/$1.txt"
}

# A portable run, used and closed, leaves the prefix as it found it.
snapshot before-portable
wine "$build/win/kelvane.exe" &
pid=$!
driver example
driver close
wait "$pid" || fail "kelvane.exe exited with $?"
snapshot after-portable
diff "$dir/before-portable.txt" "$dir/after-portable.txt" || fail "a portable run left something behind"
echo "ok: a portable run leaves no file or registry key"

snapshot before-install
wine "$setup" /S || fail "setup exits $?"
wineserver -w
installed=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/Kelvane' -type d)
[ -n "$installed" ] || fail "nothing in %LOCALAPPDATA%\\Programs\\Kelvane"
for file in kelvane.exe uninstall.exe LICENSE.txt; do
  [ -f "$installed/$file" ] || fail "no $file"
done
cmp "$installed/kelvane.exe" "$build/win/kelvane.exe" || fail "kelvane.exe is not the one built"
echo "ok: installed into %LOCALAPPDATA%\\Programs\\Kelvane"

shortcut=$(find "$WINEPREFIX/drive_c/users" -path '*/Start Menu/Programs/Kelvane.lnk')
[ -n "$shortcut" ] || fail "no Start-menu entry"
echo "ok: a Start-menu entry"

wine reg query "$key" | tr -d '\r' >"$dir/entry.txt"
cat "$dir/entry.txt"
expect() {
  grep -qE "^ +$1 +$2 +$3\$" "$dir/entry.txt" || fail "the Apps & features entry lacks $1 = $3"
}
expect DisplayName REG_SZ Kelvane
expect DisplayVersion REG_SZ "$version"
expect Publisher REG_SZ 'Kelvane developers'
expect DisplayIcon REG_SZ 'C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Kelvane\\kelvane\.exe,0'
expect UninstallString REG_SZ '"C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Kelvane\\uninstall\.exe"'
expect InstallLocation REG_SZ 'C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Kelvane'
expect NoModify REG_DWORD 0x1
expect NoRepair REG_DWORD 0x1
# In KiB, rounded up, the uninstaller too.
size=$(cd "$installed" && cat kelvane.exe LICENSE.txt uninstall.exe | wc -c)
expect EstimatedSize REG_DWORD "$(printf '0x%x' $(((size + 1023) / 1024)))"
echo "ok: the Apps & features entry"
"$(dirname "$0")/resource_language_test.sh" "$installed/uninstall.exe" || fail "the uninstaller's resources"

# The Start-menu entry opens the window.
wine start /unix "$shortcut"
driver example || fail "the window from the Start-menu entry does not calculate"
driver close
wineserver -w
echo "ok: the Start-menu entry starts Kelvane"

# The uninstaller copies itself away and returns at once: wait for Wine.
wine "$installed/uninstall.exe" /S
wineserver -w
[ ! -e "$installed" ] || fail "the uninstaller left $(ls "$installed")"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstaller left the Apps & features entry"; fi
snapshot after-uninstall
diff "$dir/before-install.txt" "$dir/after-uninstall.txt" || fail "install and uninstall left something behind"
echo "ok: the uninstaller leaves nothing behind"
