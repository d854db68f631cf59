; The installer: per user, without administrator rights, into
; %LOCALAPPDATA%\Programs\Kelvane or wherever the last install went, with a
; Start-menu entry, an uninstaller and an entry in Apps & features. Built by
; win/CMakeLists.txt, which defines VERSION, EXE, LICENSE, ICON, OUTFILE,
; PYTHON and RESLANG (reslang.py).
;
; Neither setup nor uninstall claims a success it did not have: both refuse
; while Kelvane runs, check every file before changing any, and exit
; non-zero (2) with a message, silent or not, when anything fails.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvane"
; The main window's class (kMainClass in win/ids.h), the same in every
; release, so that an upgrade finds an older Kelvane running too.
!define MAIN_CLASS "KelvaneForm1"

Name "Kelvane"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Kelvane"
; An upgrade replaces the program where it is; /D= still chooses.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
; The compiler's own resources in Chinese (PRC), as the version block is:
; in the uninstaller, made here as a file of its own, and in the installer.
!uninstfinalize '"${PYTHON}" "${RESLANG}" "%1"' = 0
!finalize '"${PYTHON}" "${RESLANG}" "%1"' = 0

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=2052 "ProductName" "Kelvane"
VIAddVersionKey /LANG=2052 "FileDescription" "Kelvane setup"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=2052 "CompanyName" "Kelvane developers"
VIAddVersionKey /LANG=2052 "LegalCopyright" "2026 Kelvane developers, GPL-3.0-or-later"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The topmost folder this install made, to be removed with it; empty when
; $INSTDIR was there already.
Var madeFolder

; Shows MESSAGE (without a box when silent) and ends with exit code 2.
!macro Fail MESSAGE
  MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}" /SD IDOK
  SetErrorLevel 2
  Quit
!macroend

!macro Functions un
  ; While a Kelvane window is open, asks to close it and try again;
  ; silently, or when declined, quits. Its kelvane.exe could be neither
  ; replaced nor deleted.
  Function ${un}refuseWhileRunning
    retry:
    FindWindow $0 "${MAIN_CLASS}"
    ${If} $0 <> 0
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Kelvane 正在运行。请先关闭 Kelvane，然后重试。" /SD IDCANCEL IDRETRY retry
      SetErrorLevel 2
      Quit
    ${EndIf}
  FunctionEnd

  ; Quits, before anything changes, unless the file $INSTDIR\$0, where it
  ; is, can be written: a program holding it (Kelvane itself, started from
  ; elsewhere or not yet showing its window) or a read-only file stops
  ; the whole setup or uninstall rather than a part of it.
  Function ${un}refuseUnlessWritable
    ${If} ${FileExists} "$INSTDIR\$0"
      ClearErrors
      FileOpen $1 "$INSTDIR\$0" a
      ${If} ${Errors}
        !insertmacro Fail "无法修改 $INSTDIR\$0：它正被其他程序使用，或是只读文件。$\r$\n没有做任何更改。"
      ${EndIf}
      FileClose $1
    ${EndIf}
  FunctionEnd
!macroend
!insertmacro Functions ""
!insertmacro Functions "un."

Function .onInit
  Call refuseWhileRunning
FunctionEnd

Function un.onInit
  Call un.refuseWhileRunning
FunctionEnd

; Writes FILE as NAME into $INSTDIR, or quits saying which could not be.
!macro Install FILE NAME
  ClearErrors
  File "/oname=${NAME}" "${FILE}"
  ${If} ${Errors}
    !insertmacro Fail "无法写入 $INSTDIR\${NAME}。安装未完成。"
  ${EndIf}
!macroend

; Adds the size of $INSTDIR\NAME in bytes to $2.
!macro AddSize NAME
  FileOpen $1 "$INSTDIR\${NAME}" r
  FileSeek $1 0 END $3
  FileClose $1
  IntOp $2 $2 + $3
!macroend

Section
  SetShellVarContext current
  ; A file it cannot write is skipped with the error flag set, never
  ; passed over behind a success.
  SetOverwrite try
  StrCpy $0 "kelvane.exe"
  Call refuseUnlessWritable
  StrCpy $0 "LICENSE.txt"
  Call refuseUnlessWritable
  StrCpy $0 "uninstall.exe"
  Call refuseUnlessWritable

  StrCpy $madeFolder ""
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    StrCpy $madeFolder "$INSTDIR"
    ${Do}
      ${GetParent} $madeFolder $0
      ${If} $0 == ""
      ${OrIf} ${FileExists} "$0\*.*"
        ${Break}
      ${EndIf}
      StrCpy $madeFolder $0
    ${Loop}
  ${EndIf}
  ClearErrors
  SetOutPath "$INSTDIR"
  ${If} ${Errors}
    !insertmacro Fail "无法创建文件夹 $INSTDIR。没有做任何更改。"
  ${EndIf}

  ; The program first: a half-done upgrade would at least not run an old
  ; program beside the new uninstaller.
  !insertmacro Install "${EXE}" kelvane.exe
  !insertmacro Install "${LICENSE}" LICENSE.txt
  ClearErrors
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
    !insertmacro Fail "无法写入 $INSTDIR\uninstall.exe。安装未完成。"
  ${EndIf}

  ClearErrors
  CreateShortcut "$SMPROGRAMS\Kelvane.lnk" "$INSTDIR\kelvane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kelvane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kelvane.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kelvane developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $madeFolder != ""
    WriteRegStr HKCU "${UNINSTALL_KEY}" "MadeFolder" "$madeFolder"
  ${EndIf}
  ; In KiB, rounded up, of the three files as written.
  StrCpy $2 1023
  !insertmacro AddSize kelvane.exe
  !insertmacro AddSize LICENSE.txt
  !insertmacro AddSize uninstall.exe
  IntOp $2 $2 / 1024
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $2
  ${If} ${Errors}
    !insertmacro Fail "无法写入开始菜单或“应用和功能”中的条目。安装未完成。"
  ${EndIf}
SectionEnd

; Deletes $INSTDIR\NAME, or quits saying which could not be deleted.
!macro Remove NAME
  ClearErrors
  Delete "$INSTDIR\${NAME}"
  ${If} ${Errors}
    !insertmacro Fail "无法删除 $INSTDIR\${NAME}。卸载未完成。"
  ${EndIf}
!macroend

Section "Uninstall"
  SetShellVarContext current
  ; Not uninstall.exe: what runs is a copy of it, and the original may
  ; still be ending.
  StrCpy $0 "kelvane.exe"
  Call un.refuseUnlessWritable
  StrCpy $0 "LICENSE.txt"
  Call un.refuseUnlessWritable

  !insertmacro Remove kelvane.exe
  !insertmacro Remove LICENSE.txt
  !insertmacro Remove uninstall.exe
  ; The folder, and those above it the install made, unless they hold
  ; files of the user's.
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "MadeFolder"
  StrCpy $0 "$INSTDIR"
  ${Do}
    RMDir $0
    ${If} $0 == $1
    ${OrIf} $1 == ""
      ${Break}
    ${EndIf}
    ${GetParent} $0 $0
  ${LoopUntil} $0 == ""
  ${If} $1 == ""
    ; Installed by a release that did not say what it made.
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  ; Left when something holds it, and then not removed.
  ${If} ${FileExists} "$INSTDIR\*.*"
    FindFirst $0 $2 "$INSTDIR\*.*"
    ${DoWhile} $2 != ""
      ${If} $2 != "."
      ${AndIf} $2 != ".."
        ${Break}
      ${EndIf}
      FindNext $0 $2
    ${Loop}
    FindClose $0
    ${If} $2 == ""
      !insertmacro Fail "无法删除文件夹 $INSTDIR。卸载未完成。"
    ${EndIf}
  ${EndIf}

  ClearErrors
  Delete "$SMPROGRAMS\Kelvane.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${If} ${Errors}
    !insertmacro Fail "无法删除开始菜单或“应用和功能”中的条目。卸载未完成。"
  ${EndIf}
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd
