#!/usr/bin/env bash
# The installer and the portable program under Wine, in a prefix of the
# test's own: a portable run writes no file and no registry key; a folder
# with a character Windows forbids is refused, silently and on the folder
# page, with nothing changed; a silent install puts the program, its
# Start-menu entry and its Apps & features entry in place (the
# uninstaller's resources in Chinese, as the installer's), the entry starts
# it, and the entry's silent uninstall command, run as written, takes all
# of it away again and exits 0, as uninstall.exe /S run as it is does in
# its own time; an install and an uninstall through their
# pages, each page naming the version in Chinese with no English text.
#   install_test.sh BUILD_WIN DIR
# Given another LANG, the pages alone, in that language: the folder page's
# refusals and an install and an uninstall, every page with no English,
# the script's own texts as kelvane.nsi writes them in the form LANG asks
# for; in Traditional Chinese's (zh_TW.UTF-8, zh_HK.UTF-8) every page and
# box without a character OpenCC's s2t would change; in any other, as in
# Simplified Chinese's.
#   install_test.sh BUILD_WIN DIR LANG
set -euo pipefail
build=$(realpath "$1")
dir=$2
source "$(dirname "$0")/wine.sh"
export LANG=${3:-zh_CN.UTF-8}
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

# Setup or the uninstaller through its pages, into $dir/NAME.txt, its
# exit code in $status (wine.sh).
through_pages() {
  local name=$1
  shift
  wine_pages "$build" "$dir/$name.txt" "$@"
  status=$wine_status
}
# Each page of $dir/NAME.txt names Kelvane VERSION and shows no English:
# only paths, the program's name and the units of sizes have Latin letters.
in_chinese() {
  grep -q '^page: ' "$dir/$1.txt" || fail "$1: no page read"
  if grep '^page: ' "$dir/$1.txt" | grep -vF "Kelvane $version"; then fail "$1: a page without the version"; fi
  local english
  english=$(sed 's/^page: //; s/^box: //; s/[^ |]*\\[^ |]*//g; s/Kelvane//g; s/[0-9.]* [KMG]B//g; s/&[A-Z]//g' "$dir/$1.txt" |
    { grep -oE '[A-Za-z]{2,}' || true; } | sort -u | tr '\n' ' ')
  [ -z "$english" ] || fail "$1: English on its pages: $english"
}

# Which column of kelvane.nsi's texts the installer must show, and the
# first line of its text NAME in that form, its variables ($3, $4 and $7)
# as VALUES gives them ("3=:").
case $LANG in
  zh_TW.*) column=2 form="Taiwan's" ;;
  zh_HK.*) column=3 form="Hong Kong's" ;;
  *) column=1 form=Simplified ;;
esac
words() {
  local name=$1
  shift
  awk -v name="$name" -v column="$column" '
    $1 == "!insertmacro" && $2 == "Words" && $3 == name { found = 1; line = $0; sub(/^[^"]*/, "", line) }
    found && !/insertmacro/ { line = line " " $0 }
    found && (line ~ /"[^"]*"[^"]*"[^"]*"[^"]*"[^"]*"/) {
      n = split(line, parts, "\"")
      print parts[2 * column]
      exit
    }' "$(dirname "$0")/../../win/kelvane.nsi" | sed 's/\$\\r\$\\n.*//' | {
    local text
    read -r text
    for value in "$@"; do
      text=${text//"\$${value%%=*}"/${value#*=}}
    done
    printf '%s\n' "$text"
  }
}

# The folder page refuses the folder FOLDER with a box whose first line
# is MESSAGE, and shows the page again; setup, cancelled there, exits 1.
refused_on_page() {
  local name=$1 folder=$2 message=$3
  through_pages "$name" "$setup_line" ok "$folder"
  grep -qF "| $message" "$dir/$name.txt" || fail "$name: no box says $message"
  [ "$(grep -cE '^page: .*(浏览|瀏覽)' "$dir/$name.txt")" = 2 ] || fail "$name: the folder page is not shown again after the box"
  [ "$status" = 1 ] || fail "$name: setup cancelled on the folder page exits $status"
}

# Each page and box of $dir/NAME.txt in Traditional Chinese: no character
# that OpenCC's s2t would change.
traditional() {
  local read converted
  read=$(sed 's/^page: //; s/^box: //' "$dir/$1.txt")
  converted=$(opencc -c s2t.json <<<"$read")
  if [ "$read" != "$converted" ]; then
    diff <(echo "$read") <(echo "$converted") || true
    fail "$1: Simplified characters on its pages"
  fi
}

setup_line="\"$(winepath -w "$setup")\""
forbidden='C:\测试 程序\甲:乙丙丁 戊\Kelvane'
control=$'C:\\制表\tKelvane'
if [ "$column" != 1 ]; then
  # Folders named in Traditional characters, which the pages and boxes show.
  forbidden='C:\測試 程式\甲:乙丙丁 戊\Kelvane'
  control=$'C:\\製表\tKelvane'
fi
if [ "$LANG" != zh_CN.UTF-8 ]; then
  refused_on_page forbidden "$forbidden" "$(words forbidden "4=$(words quotedCharacter 3=:)")"
  refused_on_page control "$control" "$(words forbidden "4=$(words controlCharacter 7=0009)")"
  through_pages install-pages "$setup_line" ok
  [ "$status" = 0 ] || fail "setup through its pages exits $status"
  uninstall=$(wine reg query "$key" /v UninstallString | tr -d '\r' | sed -n 's/^ *UninstallString *REG_SZ *//p')
  through_pages uninstall-pages "$uninstall" ok
  [ "$status" = 0 ] || fail "$uninstall through its pages exits $status"
  in_chinese install-pages
  in_chinese uninstall-pages
  if [ "$column" != 1 ]; then
    for name in forbidden control install-pages uninstall-pages; do
      traditional "$name"
    done
  fi
  echo "ok: setup's and the uninstaller's pages and boxes under $LANG in $form Chinese, naming Kelvane $version"
  exit 0
fi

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
# Refused before NSIS drops the colon a byte at a time, garbling the
# Chinese after it: silently with a non-zero exit, and on the folder page
# with a box in Chinese that leaves the user on the page.
status=0
wine_line "\"$(winepath -w "$setup")\" /S /D=$forbidden" || status=$?
[ "$status" -ne 0 ] || fail "setup /S /D=$forbidden exits 0"
snapshot after-refusal
diff "$dir/before-install.txt" "$dir/after-refusal.txt" || fail "setup /S /D=$forbidden exits $status but changes the above"
echo "ok: setup /S /D=$forbidden exits $status and changes nothing"
through_pages forbidden "$setup_line" ok "$forbidden"
grep -qxF 'box: Kelvane '"$version"' 安装 | 确定 | 文件夹名中有 Windows 不允许的字符“:”：' "$dir/forbidden.txt" ||
  fail "no box names the forbidden character"
[ "$(grep -c '^page: .*安装目录' "$dir/forbidden.txt")" = 2 ] || fail "the folder page is not shown again after the box"
[ "$status" = 1 ] || fail "setup cancelled on the folder page exits $status"
snapshot after-page-refusal
diff "$dir/before-install.txt" "$dir/after-page-refusal.txt" || fail "a folder refused on the page changes the above"
echo "ok: the folder page refuses $forbidden, and setup cancelled then changes nothing"
# A control character, which the box names by its code.
through_pages control "$setup_line" ok "$control"
grep -qxF 'box: Kelvane '"$version"' 安装 | 确定 | 文件夹名中有 Windows 不允许的字符（控制字符 U+0009）：' "$dir/control.txt" ||
  fail "no box names the tab"
[ "$status" = 1 ] || fail "setup cancelled on the folder page exits $status"
echo "ok: the folder page refuses a tab in the folder's name"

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
# Both run the uninstaller in place, so that whoever runs them gets its
# outcome.
folder='C:\\users\\[^\\]+\\AppData\\Local\\Programs\\Kelvane'
expect UninstallString REG_SZ "\"$folder\\\\uninstall\\.exe\" _\\?=$folder"
expect QuietUninstallString REG_SZ "\"$folder\\\\uninstall\\.exe\" /S _\\?=$folder"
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

# The entry's silent uninstall command, as written: its exit code is the
# outcome.
quiet=$(sed -n 's/^ *QuietUninstallString *REG_SZ *//p' "$dir/entry.txt")
wine_line "$quiet" || fail "$quiet exits $?"
wineserver -w
[ ! -e "$installed" ] || fail "the uninstaller left $(ls "$installed")"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstaller left the Apps & features entry"; fi
snapshot after-uninstall
diff "$dir/before-install.txt" "$dir/after-uninstall.txt" || fail "install and uninstall left something behind"
echo "ok: the uninstaller leaves nothing behind"

# uninstall.exe run as it is, as by a double click: NSIS hands over to a
# copy of it in Temp and returns at once, so wait for Wine; the copy
# removes everything, its original too.
wine "$setup" /S || fail "setup exits $?"
wineserver -w
wine "$installed/uninstall.exe" /S
wineserver -w
snapshot after-bare-uninstall
diff "$dir/before-install.txt" "$dir/after-bare-uninstall.txt" || fail "uninstall.exe /S left something behind"
echo "ok: uninstall.exe /S run as it is leaves nothing behind"

# Through the pages, as a user: install, then uninstall by the entry's
# command.
through_pages install-pages "$setup_line" ok
[ "$status" = 0 ] || fail "setup through its pages exits $status"
[ -f "$installed/kelvane.exe" ] || fail "setup through its pages installed nothing"
in_chinese install-pages
echo "ok: setup's pages name Kelvane $version, in Chinese"
uninstall=$(wine reg query "$key" /v UninstallString | tr -d '\r' | sed -n 's/^ *UninstallString *REG_SZ *//p')
through_pages uninstall-pages "$uninstall" ok
[ "$status" = 0 ] || fail "$uninstall through its pages exits $status"
in_chinese uninstall-pages
wineserver -w
snapshot after-pages
diff "$dir/before-install.txt" "$dir/after-pages.txt" || fail "install and uninstall through the pages left something behind"
echo "ok: the uninstaller's pages name Kelvane $version, in Chinese, and it leaves nothing behind"
