; The Windows installer of Numquill, built by scripts/windows with NSIS (makensis):
;   makensis -DVERSION=1.0.0.1 -DDIST=build-win/dist -DICON=numquill.ico
;            -DLICENSE=LICENSE -DOUTFILE=Numquill-1.0.0.1-setup.exe numquill.nsi
; It installs for every user of the machine under Program Files when run with
; administrator rights, and for the current user alone (in the user's own programs
; folder) otherwise; /AllUsers and /CurrentUser choose, /S installs silently. The
; uninstaller keeps the user's words and settings (%APPDATA%\Numquill) unless asked.

; A 64-bit installer for the 64-bit program.
Target amd64-unicode
!include MUI2.nsh
!include LogicLib.nsh
!include Sections.nsh

!define PRODUCT "Numquill"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Numquill"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The keypad window's class and the message that asks a running copy for its real exit.
!define KEYPAD_CLASS "NumquillKeypad"
!define QUIT_MESSAGE 0x8003

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "GNU General Public License, version 3"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\numquill.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Numquill now"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Asks a running copy for its real exit (it saves what it keeps and lets the keys
; go), and waits up to five seconds for its window to go.
!macro QuitRunningCopy
    FindWindow $0 "${KEYPAD_CLASS}"
    ${If} $0 <> 0
        SendMessage $0 ${QUIT_MESSAGE} 0 0 /TIMEOUT=2000
        StrCpy $1 0
        ${DoWhile} $0 <> 0
            ${If} $1 >= 50
                ${ExitDo}
            ${EndIf}
            Sleep 100
            FindWindow $0 "${KEYPAD_CLASS}"
            IntOp $1 $1 + 1
        ${Loop}
    ${EndIf}
!macroend

Function .onInit
    SetRegView 64
    !insertmacro MULTIUSER_INIT
    Call KeepStartChoiceOnUpgrade
FunctionEnd

Function un.onInit
    SetRegView 64
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Numquill (required)" SecProgram
    SectionIn RO
    !insertmacro QuitRunningCopy
    SetOutPath "$INSTDIR"
    File "${DIST}\numquill.exe"
    File "${DIST}\numquill-keyboard-guard.exe"
    File "${DIST}\dic.dat"
    File "${DIST}\help.htm"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\numquill.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
        '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
        '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" 13000
SectionEnd

Section "Start menu shortcuts" SecShortcuts
    CreateDirectory "$SMPROGRAMS\${PRODUCT}"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Numquill.lnk" "$INSTDIR\numquill.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Numquill Help.lnk" "$INSTDIR\help.htm"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall Numquill.lnk" "$INSTDIR\uninstall.exe" \
        "/$MultiUser.InstallMode"
SectionEnd

; The same entry the settings dialog's "Start with Windows" makes: the user's Run value
; with the program's path in double quotes.
Section "Start Numquill with Windows" SecAutostart
    WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\numquill.exe"'
SectionEnd

; An upgrade keeps the user's choice: when Numquill is installed already and its Run
; value is gone (the user turned "start with the session" off), the section starts
; unticked, so a silent upgrade leaves it off too.
Function KeepStartChoiceOnUpgrade
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "DisplayVersion"
    ${If} $0 != ""
        ReadRegStr $1 HKCU "${RUN_KEY}" "${PRODUCT}"
        ${If} $1 == ""
            !insertmacro UnselectSection ${SecAutostart}
        ${EndIf}
    ${EndIf}
FunctionEnd

Section "un.Numquill" UnSecProgram
    SectionIn RO
    !insertmacro QuitRunningCopy
    Delete "$INSTDIR\numquill.exe"
    Delete "$INSTDIR\numquill-keyboard-guard.exe"
    Delete "$INSTDIR\dic.dat"
    Delete "$INSTDIR\help.htm"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}\Numquill.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Numquill Help.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Uninstall Numquill.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

; Unticked unless the user ticks it: the words Numquill learned and the settings stay.
Section /o "un.Remove my words and settings" UnSecUserFiles
    SetShellVarContext current
    RMDir /r "$APPDATA\${PRODUCT}"
SectionEnd
