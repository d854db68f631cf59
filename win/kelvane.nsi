; The installer: per user, without administrator rights, into
; %LOCALAPPDATA%\Programs\Kelvane or wherever the last install went, with a
; Start-menu entry, an uninstaller and an entry in Apps & features. Built by
; win/CMakeLists.txt, which defines VERSION, EXE, LICENSE, ICON, OUTFILE,
; PYTHON, RESLANG (reslang.py) and HONG_KONG_NLF (hong_kong_nlf.cmake).
;
; Neither setup nor uninstall claims a success it did not have. Both check
; everything they can before changing anything, and exit, silent or not,
; with one of these codes (the README lists them for users):
;   0  done: installed, or uninstalled with nothing of the install left
;   1  cancelled by the user on a page, nothing changed (NSIS's own code)
;   2  refused, nothing changed: Kelvane runs, a file is held or read-only,
;      the folder cannot be used or has a character Windows forbids
;   3  setup only: a newer release is installed and stays (silently, or
;      when the user declines to replace it), nothing changed
;   4  stopped part-way by a failure no check foresaw; the message names
;      what could not be written or removed
; There is one install at a time: setup given another folder moves the
; install there, and an uninstaller removes the Apps & features entry and
; the Start-menu entry only when they are its own install's.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kelvane"
; The main window's class (kMainClass in win/ids.h), the same in every
; release, so that an upgrade finds an older Kelvane running too.
!define MAIN_CLASS "KelvaneForm1"
!define REFUSED 2
!define NEWER_INSTALLED 3
!define PART_WAY 4
; Where an uninstaller run in place puts its own file, which Windows lets
; a running program rename but not delete; each uninstall empties it of
; the files of those that have ended. Named as NSIS names its copies.
!define PARKED "$TEMP\~nsuKelvane.tmp"

; The name, with the version, is in every page's title and text.
Name "Kelvane ${VERSION}"
; In place of "Nullsoft Install System", the one English text NSIS shows.
BrandingText "Kelvane ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Kelvane"
; An upgrade replaces the program where it is; /D= still chooses.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
; The pages in the form of Chinese the user's UI language reads
; (chooseLanguage), Simplified first. NSIS has no Hong Kong language:
; HONG_KONG_NLF is its Traditional Chinese, whose pages Hong Kong reads as
; they are, under Hong Kong's language ID, so that this script's own texts
; can be written as Hong Kong writes them.
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\TradChinese.nlf"
LoadLanguageFile "${HONG_KONG_NLF}"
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

; The script's own texts, each in its three forms: Simplified, as Taiwan
; writes it and as Hong Kong writes it. A text may hold variables, which
; are read when it is shown.
!macro Words NAME SIMPLIFIED TAIWAN HONG_KONG
  LangString ${NAME} ${LANG_SIMPCHINESE} "${SIMPLIFIED}"
  LangString ${NAME} ${LANG_TRADCHINESE} "${TAIWAN}"
  LangString ${NAME} ${LANG_HONGKONG} "${HONG_KONG}"
!macroend
!insertmacro Words running \
  "Kelvane 正在运行。请先关闭 Kelvane，然后重试。" \
  "Kelvane 正在執行。請先關閉 Kelvane，然後重試。" \
  "Kelvane 正在運行。請先關閉 Kelvane，然後重試。"
; What a refusal, or a stop part-way, leaves: said after what happened.
!insertmacro Words nothingChanged "没有做任何更改。" "沒有做任何更改。" "沒有做任何更改。"
!insertmacro Words installUnfinished "安装未完成。" "安裝未完成。" "安裝未完成。"
!insertmacro Words uninstallUnfinished "卸载未完成。" "解除安裝未完成。" "解除安裝未完成。"
; $0: the file.
!insertmacro Words inUse \
  "无法修改 $0：它正被其他程序使用，或是只读文件。" \
  "無法修改 $0：它正被其他程式使用，或是唯讀檔案。" \
  "無法修改 $0：它正被其他程式使用，或是唯讀檔案。"
!insertmacro Words cannotWrite "无法写入 $0。" "無法寫入 $0。" "無法寫入 $0。"
!insertmacro Words cannotDelete "无法删除 $0。" "無法刪除 $0。" "無法刪除 $0。"
; The forbidden character $3, and the control character of code $7.
!insertmacro Words quotedCharacter "“$3”" "「$3」" "「$3」"
!insertmacro Words controlCharacter "（控制字符 U+$7）" "（控制字元 U+$7）" "（控制字符 U+$7）"
; The folder $0 and its character $4 (forbiddenCharacter).
!insertmacro Words forbidden \
  "文件夹名中有 Windows 不允许的字符$4：$\r$\n$0$\r$\n请换一个文件夹。" \
  "資料夾名中有 Windows 不允許的字元$4：$\r$\n$0$\r$\n請換一個資料夾。" \
  "資料夾名中有 Windows 不允許的字符$4：$\r$\n$0$\r$\n請換一個資料夾。"
; The version installed, $0.
!insertmacro Words newerInstalled \
  "已安装的 Kelvane $0 比本安装程序的 ${VERSION} 新。$\r$\n要用 ${VERSION} 替换 $0 吗？" \
  "已安裝的 Kelvane $0 比本安裝程式的 ${VERSION} 新。$\r$\n要用 ${VERSION} 替換 $0 嗎？" \
  "已安裝的 Kelvane $0 比本安裝程式的 ${VERSION} 新。$\r$\n要用 ${VERSION} 替換 $0 嗎？"
!insertmacro Words moveInstall \
  "Kelvane $otherVersion 已安装在：$\r$\n$otherFolder$\r$\n安装到 $INSTDIR 会先把它从那里移除。要继续吗？" \
  "Kelvane $otherVersion 已安裝在：$\r$\n$otherFolder$\r$\n安裝到 $INSTDIR 會先把它從那裡移除。要繼續嗎？" \
  "Kelvane $otherVersion 已安裝在：$\r$\n$otherFolder$\r$\n安裝到 $INSTDIR 會先把它從那裏移除。要繼續嗎？"
!insertmacro Words cannotMakeFolder "无法创建文件夹 $INSTDIR。" "無法建立資料夾 $INSTDIR。" "無法創建資料夾 $INSTDIR。"
!insertmacro Words cannotDeleteFolder "无法删除文件夹 $INSTDIR。" "無法刪除資料夾 $INSTDIR。" "無法刪除資料夾 $INSTDIR。"
!insertmacro Words cannotWriteEntries \
  "无法写入开始菜单或“应用和功能”中的条目。" \
  "無法寫入開始選單或「應用程式與功能」中的條目。" \
  "無法寫入開始菜單或「應用程式與功能」中的條目。"
!insertmacro Words cannotDeleteEntries \
  "无法删除开始菜单或“应用和功能”中的条目。" \
  "無法刪除開始選單或「應用程式與功能」中的條目。" \
  "無法刪除開始菜單或「應用程式與功能」中的條目。"
!insertmacro Words cannotWriteTemp \
  "无法写入临时文件夹 ${PARKED}。" "無法寫入臨時資料夾 ${PARKED}。" "無法寫入臨時資料夾 ${PARKED}。"
; The uninstaller's copy, $7.
!insertmacro Words cannotStart "无法启动 $7。" "無法啟動 $7。" "無法啓動 $7。"

Page directory "" "" leaveDirectory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The topmost folder this install made, to be removed with it; empty when
; $INSTDIR was there already.
Var madeFolder
; The install the entry names when it is in another folder than $INSTDIR,
; and its version; empty otherwise.
Var otherFolder
Var otherVersion

; Shows MESSAGE (without a box when silent) and ends with exit code CODE.
!macro Fail CODE MESSAGE
  MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}" /SD IDOK
  SetErrorLevel ${CODE}
  Quit
!macroend

!macro Functions un
  ; The language of the pages and texts, by the user's UI language as
  ; NSIS reads it: Taiwan's form for Taiwan (1028) and for Traditional
  ; Chinese without a region (31748), Hong Kong's for Hong Kong (3076) and
  ; Macau (5124), Simplified for every other, as before. NSIS alone would
  ; give Macau the first Chinese language loaded.
  Function ${un}chooseLanguage
    System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
    ${If} $0 = 1028
    ${OrIf} $0 = 31748
      StrCpy $LANGUAGE ${LANG_TRADCHINESE}
    ${ElseIf} $0 = 3076
    ${OrIf} $0 = 5124
      StrCpy $LANGUAGE ${LANG_HONGKONG}
    ${Else}
      StrCpy $LANGUAGE ${LANG_SIMPCHINESE}
    ${EndIf}
  FunctionEnd

  ; While a Kelvane window is open, asks to close it and try again;
  ; silently, or when declined, quits. Its kelvane.exe could be neither
  ; replaced nor deleted.
  Function ${un}refuseWhileRunning
    retry:
    FindWindow $0 "${MAIN_CLASS}"
    ${If} $0 <> 0
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(running)" /SD IDCANCEL IDRETRY retry
      SetErrorLevel ${REFUSED}
      Quit
    ${EndIf}
  FunctionEnd

  ; Quits, before anything changes, unless the file $0, where it is, can
  ; be written: a program holding it (Kelvane itself, started from
  ; elsewhere or not yet showing its window) or a read-only file stops
  ; the whole setup or uninstall rather than a part of it.
  Function ${un}refuseUnlessWritable
    ${If} ${FileExists} "$0"
      ClearErrors
      FileOpen $1 "$0" a
      ${If} ${Errors}
        !insertmacro Fail ${REFUSED} "$(inUse)$\r$\n$(nothingChanged)"
      ${EndIf}
      FileClose $1
    ${EndIf}
  FunctionEnd

  ; Removes the folder $0 and those above it up to $1, the topmost the
  ; install made, unless they hold files of the user's; with $1 empty,
  ; $0 alone.
  Function ${un}removeFolders
    ${Do}
      RMDir $0
      ${If} $0 == $1
      ${OrIf} $1 == ""
        ${Break}
      ${EndIf}
      ${GetParent} $0 $0
    ${LoopUntil} $0 == ""
  FunctionEnd
!macroend
!insertmacro Functions ""
!insertmacro Functions "un."

; The character in the folder $0 that Windows forbids in a name, said
; for the user, into $4, or nothing: < > : " / | ? * or a control
; character, ":" anywhere but after the drive letter. NSIS would drop such a
; character itself, but a byte at a time, garbling every character after
; it in a Chinese name.
Function forbiddenCharacter
  StrCpy $4 ""
  StrLen $1 $0
  StrCpy $2 0
  ${DoWhile} $2 < $1
    StrCpy $3 $0 1 $2
    ${If} $2 <> 1
    ${OrIf} $3 != ":"
      StrCpy $5 '<>:"/|?*'
      ${For} $6 0 7
        StrCpy $7 $5 1 $6
        ${If} $3 == $7
          StrCpy $4 "$(quotedCharacter)"
        ${EndIf}
      ${Next}
    ${EndIf}
    ${For} $6 1 31
      IntFmt $7 "%c" $6
      ${If} $3 S== $7
        IntFmt $7 "%04X" $6
        StrCpy $4 "$(controlCharacter)"
      ${EndIf}
    ${Next}
    ${If} $4 != ""
      ${Break}
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
FunctionEnd

; The install the entry names, if it is in another folder than $INSTDIR
; and still there, into $otherFolder and $otherVersion.
Function findOtherInstall
  StrCpy $otherFolder ""
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 != $INSTDIR
  ${AndIf} ${FileExists} "$0\kelvane.exe"
    StrCpy $otherFolder $0
    ReadRegStr $otherVersion HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ${EndIf}
FunctionEnd

Function .onInit
  Call chooseLanguage
  Call refuseWhileRunning
  ; As /D= gives it: NSIS cleans $INSTDIR only after .onInit.
  StrCpy $0 $INSTDIR
  Call forbiddenCharacter
  ${If} $4 != ""
    !insertmacro Fail ${REFUSED} "$(forbidden)$(nothingChanged)"
  ${EndIf}
  ; Over a newer release it asks; silently it leaves the newer one.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} $0 "${VERSION}" $1
    ${If} $1 == 1
      MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(newerInstalled)" /SD IDNO IDYES replace
      SetErrorLevel ${NEWER_INSTALLED}
      Quit
      replace:
    ${EndIf}
  ${EndIf}
FunctionEnd

; The folder as typed on the page, which NSIS has not yet cleaned; and
; when another install is elsewhere, whether to move it here.
Function leaveDirectory
  FindWindow $0 "#32770" "" $HWNDPARENT
  GetDlgItem $0 $0 1019
  System::Call 'user32::GetWindowTextW(p r0, w .r1, i ${NSIS_MAX_STRLEN})'
  StrCpy $0 $1
  Call forbiddenCharacter
  ${If} $4 != ""
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(forbidden)"
    Abort
  ${EndIf}
  Call findOtherInstall
  ${If} $otherFolder != ""
    MessageBox MB_YESNO|MB_ICONQUESTION "$(moveInstall)" IDYES +2
    Abort
  ${EndIf}
FunctionEnd

; Writes FILE as NAME into $INSTDIR, or quits saying which could not be.
!macro Install FILE NAME
  ClearErrors
  File "/oname=${NAME}" "${FILE}"
  ${If} ${Errors}
    StrCpy $0 "$INSTDIR\${NAME}"
    !insertmacro Fail ${PART_WAY} "$(cannotWrite)$(installUnfinished)"
  ${EndIf}
!macroend

; Adds the size of $INSTDIR\NAME in bytes to $2.
!macro AddSize NAME
  FileOpen $1 "$INSTDIR\${NAME}" r
  FileSeek $1 0 END $3
  FileClose $1
  IntOp $2 $2 + $3
!macroend

; Deletes NAME from the other install's folder, or quits saying which
; could not be deleted.
!macro RemoveOther NAME
  ClearErrors
  Delete "$otherFolder\${NAME}"
  ${If} ${Errors}
    StrCpy $0 "$otherFolder\${NAME}"
    !insertmacro Fail ${PART_WAY} "$(cannotDelete)$(installUnfinished)"
  ${EndIf}
!macroend

; Quits unless the program and its licence in FOLDER can be written.
!macro RefuseUnlessWritable un FOLDER
  StrCpy $0 "${FOLDER}\kelvane.exe"
  Call ${un}refuseUnlessWritable
  StrCpy $0 "${FOLDER}\LICENSE.txt"
  Call ${un}refuseUnlessWritable
!macroend

Section
  SetShellVarContext current
  ; A file it cannot write is skipped with the error flag set, never
  ; passed over behind a success.
  SetOverwrite try
  Call findOtherInstall
  !insertmacro RefuseUnlessWritable "" "$INSTDIR"
  StrCpy $0 "$INSTDIR\uninstall.exe"
  Call refuseUnlessWritable
  ${If} $otherFolder != ""
    !insertmacro RefuseUnlessWritable "" "$otherFolder"
    StrCpy $0 "$otherFolder\uninstall.exe"
    Call refuseUnlessWritable
  ${EndIf}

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
  CreateDirectory "$INSTDIR"
  ${If} ${Errors}
    StrCpy $0 "$INSTDIR"
    StrCpy $1 $madeFolder
    Call removeFolders
    !insertmacro Fail ${REFUSED} "$(cannotMakeFolder)$(nothingChanged)"
  ${EndIf}

  ; One install at a time: the other is removed, whole, before this one
  ; is written, its entry and shortcut replaced below.
  ${If} $otherFolder != ""
    !insertmacro RemoveOther kelvane.exe
    !insertmacro RemoveOther LICENSE.txt
    !insertmacro RemoveOther uninstall.exe
    StrCpy $0 $otherFolder
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "MadeFolder"
    Call removeFolders
    DeleteRegValue HKCU "${UNINSTALL_KEY}" "MadeFolder"
  ${EndIf}

  SetOutPath "$INSTDIR"
  ; The program first: a half-done upgrade would at least not run an old
  ; program beside the new uninstaller.
  !insertmacro Install "${EXE}" kelvane.exe
  !insertmacro Install "${LICENSE}" LICENSE.txt
  ClearErrors
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
    StrCpy $0 "$INSTDIR\uninstall.exe"
    !insertmacro Fail ${PART_WAY} "$(cannotWrite)$(installUnfinished)"
  ${EndIf}

  ClearErrors
  CreateShortcut "$SMPROGRAMS\Kelvane.lnk" "$INSTDIR\kelvane.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kelvane"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kelvane.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kelvane developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; Run in place (_?=), so that whoever runs them waits for the outcome
  ; and gets its exit code: without it NSIS hands over to a copy of the
  ; uninstaller and exits 0 at once.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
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
    !insertmacro Fail ${PART_WAY} "$(cannotWriteEntries)$(installUnfinished)"
  ${EndIf}
SectionEnd

Function un.onInit
  Call un.chooseLanguage
  ClearErrors
  ${GetOptions} $CMDLINE "/after=" $0
  ${IfNot} ${Errors}
    Call un.removeAfter
    Quit
  ${EndIf}
  Call un.refuseWhileRunning
FunctionEnd

; Deletes $INSTDIR\NAME, or quits saying which could not be deleted.
!macro Remove NAME
  ClearErrors
  Delete "$INSTDIR\${NAME}"
  ${If} ${Errors}
    StrCpy $0 "$INSTDIR\${NAME}"
    !insertmacro Fail ${PART_WAY} "$(cannotDelete)$(uninstallUnfinished)"
  ${EndIf}
!macroend

; Deletes FILE, a program that may be ending, trying again for up to five
; seconds; COUNTER is a register the tries are counted in.
!macro DeleteOnceEnded FILE COUNTER
  ${For} ${COUNTER} 1 50
    ClearErrors
    Delete "${FILE}"
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    Sleep 100
  ${Next}
!macroend

; The uninstaller's own file. Run in place (_?=, as the entry's commands
; run it, so that its exit code is the outcome) it is the running program,
; which Windows will not let delete: a copy of it in ${PARKED} is started
; first, before anything is removed, and waits for this process to end;
; only when it ends with 0 does the copy delete uninstall.exe and the
; folders the install made. Run as the copy NSIS makes in Temp, it waits a
; little for the original to end and deletes it.
Function un.removeOwnFile
  ${If} $EXEPATH == "$INSTDIR\uninstall.exe"
    System::Call 'kernel32::GetCurrentProcessId() i .r5'
    System::Call 'kernel32::CreateEventW(p 0, i 1, i 0, w "Local\KelvaneUninstall$5") p .r6'
    CreateDirectory "${PARKED}"
    ; The copies of earlier uninstalls, which have ended.
    Delete "${PARKED}\*.*"
    ClearErrors
    GetTempFileName $7 "${PARKED}"
    CopyFiles /SILENT "$EXEPATH" $7
    ${If} ${Errors}
      !insertmacro Fail ${REFUSED} "$(cannotWriteTemp)$(nothingChanged)"
    ${EndIf}
    Exec '"$7" /S /after=$5 /made="$R1" _?=$INSTDIR'
    ; It has this process in hand when it says so.
    System::Call 'kernel32::WaitForSingleObject(p r6, i 60000) i .r8'
    System::Call 'kernel32::CloseHandle(p r6)'
    ${If} $8 <> 0
      !insertmacro Fail ${REFUSED} "$(cannotStart)$(nothingChanged)"
    ${EndIf}
  ${ElseIf} ${FileExists} "$INSTDIR\uninstall.exe"
    !insertmacro DeleteOnceEnded "$INSTDIR\uninstall.exe" $0
    ${If} ${FileExists} "$INSTDIR\uninstall.exe"
      StrCpy $0 "$INSTDIR\uninstall.exe"
      !insertmacro Fail ${REFUSED} "$(cannotDelete)$(nothingChanged)"
    ${EndIf}
  ${EndIf}
FunctionEnd

; The copy started by un.removeOwnFile: waits for the uninstaller whose
; process id is $0 to end and, when it ended with 0, removes its file and
; the folders the install made.
Function un.removeAfter
  ${GetOptions} $CMDLINE "/made=" $R1
  System::Call 'kernel32::OpenProcess(i 0x101000, i 0, i r0) p .r2'
  System::Call 'kernel32::OpenEventW(i 0x100002, i 0, w "Local\KelvaneUninstall$0") p .r3'
  System::Call 'kernel32::SetEvent(p r3)'
  System::Call 'kernel32::CloseHandle(p r3)'
  System::Call 'kernel32::WaitForSingleObject(p r2, i -1)'
  StrCpy $4 1
  System::Call 'kernel32::GetExitCodeProcess(p r2, *i .r4)'
  System::Call 'kernel32::CloseHandle(p r2)'
  ${If} $4 == 0
    !insertmacro DeleteOnceEnded "$INSTDIR\uninstall.exe" $5
    SetOutPath "$TEMP"
    StrCpy $0 "$INSTDIR"
    StrCpy $1 $R1
    Call un.removeFolders
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  ; The entry and the shortcut are this install's only when the entry
  ; names this folder: a copy of the folder elsewhere, or an install
  ; moved since, leaves them to the install they belong to.
  ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $R1 ""
  ${If} $R0 == $INSTDIR
    ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "MadeFolder"
  ${EndIf}
  !insertmacro RefuseUnlessWritable "un." "$INSTDIR"
  Call un.removeOwnFile

  !insertmacro Remove kelvane.exe
  !insertmacro Remove LICENSE.txt
  ; Not the working folder of this program, which would keep it.
  SetOutPath "$TEMP"
  StrCpy $0 "$INSTDIR"
  StrCpy $1 $R1
  Call un.removeFolders
  ${If} $R0 == $INSTDIR
  ${AndIf} $R1 == ""
    ; Installed by a release that did not say what it made.
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  ; Left when something holds it, and then not removed; or when it holds
  ; a file, the user's or, run in place, uninstall.exe for its copy.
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
      !insertmacro Fail ${PART_WAY} "$(cannotDeleteFolder)$(uninstallUnfinished)"
    ${EndIf}
  ${EndIf}

  ${If} $R0 == $INSTDIR
    ClearErrors
    Delete "$SMPROGRAMS\Kelvane.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${If} ${Errors}
      !insertmacro Fail ${PART_WAY} "$(cannotDeleteEntries)$(uninstallUnfinished)"
    ${EndIf}
    DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
  ${EndIf}
SectionEnd
