# Sourced by the Windows tests: a Wine prefix of the test's own under its
# folder, on an Xvfb of its own, both ended when the test ends, passed or
# not. Never ~/.wine, and never Wine without a display: a prefix started
# without one keeps a desktop that no later window is seen on.
#
#   wine_template DIR      makes the prefix every test starts from in
#                          DIR/prefix, once per build (the win_prefix test)
#   wine_setup DIR [DPI]   makes DIR/prefix, a copy of the template named by
#                          KELVANE_WINE_TEMPLATE (or a new prefix when that
#                          is unset), starts Xvfb, sets WINEPREFIX and
#                          DISPLAY; LANG chooses the prefix's language
#
# A test that passes removes DIR; one that fails keeps it and says where.

source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"

_wine_dir=

wine_cleanup() {
  local status=$?
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
  xvfb_stop
  if [ -n "$_wine_dir" ]; then
    if [ "$status" -eq 0 ]; then
      rm -rf "$_wine_dir"
    else
      echo "kept for a look: $_wine_dir (its Wine prefix in $_wine_dir/prefix)"
    fi
  fi
  return "$status"
}

# wine_snapshot FILE: the user's registry and the files outside C:\windows,
# with their sums, written to FILE to compare with another. The uninstaller
# leaves a copy of itself in a folder of Temp (~nsuKelvane.tmp, or NSIS's
# own copy in a ~nsu….tmp), which the next uninstall or a clean-up of Temp
# removes: those folders are left out. The caller waits for what it
# started (wineserver -w, where nothing of the test's is to go on running).
wine_snapshot() {
  wine regedit /E "$1.reg" 'HKEY_CURRENT_USER'
  {
    # Without the volatile keys Wine's user32 writes for itself when the
    # first window of a wineserver's life opens.
    iconv -f UTF-16LE -t UTF-8 "$1.reg" | tr -d '\r' | grep -v '^#time=' |
      awk '/^\[/ { skip = /\\Software\\Wine\\Temporary System Parameters/ } !skip'
    cd "$WINEPREFIX/drive_c"
    find . -path ./windows -prune -o -print | sort
    find . -path ./windows -prune -o -type f -print0 | sort -z | xargs -0 -r sha256sum
  } | grep -v '/Temp/~nsu[^/]*\.tmp' >"$1"
}

# wine_line LINE: runs the command LINE as cmd runs a line of a batch file,
# so that a quoted program's name and /D= or _?=, which NSIS reads to the
# end of the line unquoted, get through whole, as the registry's uninstall
# commands are written. cmd waits for the program and exits with its exit
# code.
wine_line() {
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" | iconv -f UTF-8 -t GBK >"$_wine_dir/line.bat"
  wine cmd /c "$(winepath -w "$_wine_dir/line.bat")"
}

# wine_pages BUILD_WIN FILE LINE ARGUMENTS...: runs the command LINE (setup
# or an uninstaller) through its pages as the build's reader answers them
# (reader pages ARGUMENTS...), what it read into FILE; its exit code in
# wine_status.
wine_pages() {
  local build=$1 file=$2 line=$3
  shift 3
  wine_line "$line" &
  local program=$!
  (cd "$build/tests/win" && wine ./reader.exe pages "$@") | tr -d '\r' >"$file"
  wine_status=0
  wait "$program" || wine_status=$?
  cat "$file"
}

# A REG_MULTI_SZ of one string, as a .reg file writes it.
wine_multi_sz() {
  printf '%s' "$1" | iconv -f UTF-8 -t UTF-16LE | od -An -v -tx1 | tr -s ' \n' ',,' | sed 's/^,//; s/,$//'
  printf ',00,00,00,00'
}

# A .reg file's text, in the UTF-16 regedit reads, from standard input.
_wine_reg() {
  { printf 'Windows Registry Editor Version 5.00\r\n\r\n'; cat; } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; }
}

_wine_env() {
  export WINEPREFIX=$1/prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d WINEARCH=win64
  # The wineserver's socket folder goes in the temporary folder, and stays
  # there after the server ends: the test's own, then.
  export TMPDIR=$1/tmp
  mkdir -p "$TMPDIR"
  # Wine takes its language from the C library's locale, silently English
  # when that locale is not generated.
  if [ -n "${LANG:-}" ] && [ "$LANG" != C ] && [ "$(LC_ALL=$LANG locale charmap 2>/dev/null)" != UTF-8 ]; then
    echo "the locale $LANG is not generated: localedef -i ${LANG%%.*} -f UTF-8 $LANG" >&2
    return 1
  fi
}

# A new prefix in WINEPREFIX, with what every test needs: wineboot, the
# fonts and the registry's font links. Needs DISPLAY.
_wine_new_prefix() {
  local dir=$1
  wineboot -i >"$dir/wineboot.log" 2>&1
  wineserver -w

  # Debian's Wine does not read fonts-wine's files where they are.
  cp /usr/share/wine/fonts/tahoma*.ttf /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

  local link
  link=$(wine_multi_sz "uming.ttc,AR PL UMing CN")
  {
    # Chinese in menus and frames, whose fonts have none of their own.
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
    printf '"MS Shell Dlg"=hex(7):%s\r\n"MS Shell Dlg 2"=hex(7):%s\r\n"Tahoma"=hex(7):%s\r\n\r\n' \
      "$link" "$link" "$link"
    # The layout's faces, and Windows' Traditional faces of the same roles,
    # as the AR PL faces: an unknown name in a Chinese character set gets
    # whichever face of that set comes first.
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
    printf '"楷体_GB2312"="AR PL UKai CN"\r\n"宋体"="AR PL UMing CN"\r\n'
    printf '"標楷體"="AR PL UKai TW"\r\n"新細明體"="AR PL UMing TW"\r\n\r\n'
    # No window manager on Xvfb: Wine draws the frames itself.
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n"Decorated"="N"\r\n\r\n'
    # Smoothed text, as on Windows.
    printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n'
    printf '"FontSmoothing"="2"\r\n"FontSmoothingType"=dword:00000002\r\n\r\n'
  } | _wine_reg >"$dir/prefix.reg"
  wine regedit /S "$dir/prefix.reg"
  wineserver -w
}

wine_template() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir"
  _wine_env "$dir" || return 1
  trap 'wineserver -k 2>/dev/null || true; xvfb_stop' EXIT
  xvfb_start 1280x1024x24 || return 1
  _wine_new_prefix "$dir"
}

wine_setup() {
  local dir=$1 dpi=${2:-96}
  rm -rf "$dir"
  mkdir -p "$dir"
  _wine_env "$dir" || return 1
  _wine_dir=$dir
  trap wine_cleanup EXIT

  # A display of the test's own, so tests can run side by side.
  xvfb_start 1280x1024x24 || return 1

  if [ -n "${KELVANE_WINE_TEMPLATE:-}" ]; then
    # A copy takes under a second where wineboot takes many.
    cp -a "$KELVANE_WINE_TEMPLATE" "$WINEPREFIX"
  else
    _wine_new_prefix "$dir"
  fi
  # The DPI Wine gives every window.
  printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\r\n"LogPixels"=dword:%08x\r\n\r\n' "$dpi" |
    _wine_reg >"$dir/dpi.reg"
  wine regedit /S "$dir/dpi.reg"
  wineserver -w
}
