; The Windows installer: wooplume.exe and the game's files into Program
; Files\Wooplume, a Start-menu shortcut and an uninstaller that the system
; lists under its programs. "/S" installs (and uninstalls) silently.
; Built by the Windows build's target wooplume_installer, which defines
; VERSION, EXE (wooplume.exe), ICON (packaging/wooplume.ico), FILES (the
; game's files as the macros WOOPLUME_INSTALL_FILES and
; WOOPLUME_DELETE_FILES, written from cmake/WooplumeData.cmake's list) and
; OUTFILE.
Target amd64-unicode
!include FileFunc.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Wooplume"
!define PUBLISHER "Wooplume developers"

Name "Wooplume"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
SetCompressor /SOLID lzma
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES64\Wooplume"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Wooplume"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "Wooplume Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
    ; The shortcut is every user's, as the installed folder is.
    SetShellVarContext all
    SetRegView 64
    SetOutPath "$INSTDIR"
    File "/oname=wooplume.exe" "${EXE}"
    File "/oname=wooplume.ico" "${ICON}"
    !insertmacro WOOPLUME_INSTALL_FILES
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    ; The game starts in its folder, whatever folder the shortcut is in.
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\Wooplume.lnk" "$INSTDIR\wooplume.exe" "" "$INSTDIR\wooplume.ico"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Wooplume"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\wooplume.ico"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; In KiB, as the system's list of programs shows it.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there: a file the player added (a screenshot
; saved with F12) keeps its folder.
Section "Uninstall"
    SetShellVarContext all
    SetRegView 64
    Delete "$SMPROGRAMS\Wooplume.lnk"
    !insertmacro WOOPLUME_DELETE_FILES
    Delete "$INSTDIR\wooplume.exe"
    Delete "$INSTDIR\wooplume.ico"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
