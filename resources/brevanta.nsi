; The Windows installer, one for 32-bit and 64-bit Windows alike: a 32-bit
; installer that puts the 64-bit program on 64-bit x86 Windows and the 32-bit
; one everywhere else, for the current user, with no administrator rights, a
; Start menu shortcut, an entry in Apps & features and an uninstaller that
; removes everything it installed. /S installs and uninstalls silently.
; Run again, as an upgrade, it installs into the folder of the installed copy;
; it replaces nothing while that copy runs, nor a newer version unless the user
; says so.
;
; scripts/make-installer.sh runs makensis with these defined: VERSION (numeric),
; SHOWN (the version the user sees: VERSION, or a snapshot's), X86_64 and I686
; (the two programs), ICON, LICENSE, LICENSE_PAGE (its paragraphs, one line
; each), COPYRIGHT (its copyright line), NOTICES and OUTFILE; and, for a signed
; release, AUTHENTICODE, the command that signs a file in place.
Unicode true
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"
!include "x64.nsh"
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
; The files keep no time of their own, so that every build has the same bytes.
SetDateSave off
; The uninstaller is signed before it goes into the installer, the installer
; once it is made.
!ifdef AUTHENTICODE
    !uninstfinalize '${AUTHENTICODE} "%1" uninstall.exe' = 0
    !finalize '${AUTHENTICODE} "%1" setup.exe' = 0
!endif

!define NAME "Brevanta"
!define PUBLISHER "The Brevanta developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"

Name "${NAME} ${SHOWN}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
; An upgrade goes where the user put the first copy, with /S as on its page.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${SHOWN}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${SHOWN}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${NAME} Setup"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "${COPYRIGHT}, MIT License"

LangString olderThanInstalled ${LANG_SIMPCHINESE} \
    "已安装的 ${NAME} $0 比要安装的 ${SHOWN} 新。$\r$\n$\r$\n仍要换成较旧的版本吗？"
LangString stillRunning ${LANG_SIMPCHINESE} \
    "${NAME} 正在运行，无法更新：$\r$\n$INSTDIR\brevanta.exe$\r$\n$\r$\n请先关闭它，再点“重试”。点“取消”则退出安装，已安装的程序保持不变。"

; The licence as paragraphs (LICENSE_PAGE), which the page wraps.
LicenseData "${LICENSE_PAGE}"
; Below the pages, where NSIS names itself.
BrandingText "${NAME} ${SHOWN}"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; An older version over a newer one changes nothing unless the user goes on;
; silently, it fails (exit code 2).
Function .onInit
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
    ${If} $0 != ""
        ; A snapshot's number is the release's it leads to.
        ${WordFind} "$0" "~" "+1{" $1
        ${VersionCompare} "$1" "${VERSION}" $2
        ${If} $2 == 1
            MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 "$(olderThanInstalled)" /SD IDNO IDYES older
            SetErrorLevel 2
            Quit
            older:
        ${EndIf}
    ${EndIf}
FunctionEnd

; Whether the program in $INSTDIR runs, in $R0: Windows, and Wine likewise,
; lets no one write a program's file while it runs.
Function InstalledCopyRuns
    StrCpy $R0 0
    ${If} ${FileExists} "$INSTDIR\brevanta.exe"
        ClearErrors
        FileOpen $R1 "$INSTDIR\brevanta.exe" a
        ${If} ${Errors}
            StrCpy $R0 1
        ${Else}
            FileClose $R1
        ${EndIf}
    ${EndIf}
FunctionEnd

Section
    SetShellVarContext current
    ; Nothing is replaced while the installed copy runs: through the pages the
    ; user may close it and retry; silently, the upgrade fails (exit code 2).
    retry:
    Call InstalledCopyRuns
    ${If} $R0 = 1
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(stillRunning)" /SD IDCANCEL IDRETRY retry
        SetErrorLevel 2
        Quit
    ${EndIf}
    SetOutPath "$INSTDIR"
    ; ARM64 Windows runs 32-bit x86 programs on every version, 64-bit ones not.
    ${If} ${IsNativeAMD64}
        File "/oname=brevanta.exe" "${X86_64}"
    ${Else}
        File "/oname=brevanta.exe" "${I686}"
    ${EndIf}
    File "/oname=LICENSE.txt" "${LICENSE}"
    File "/oname=THIRD-PARTY-NOTICES.txt" "${NOTICES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\brevanta.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${SHOWN}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\brevanta.exe$\",0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\uninstall.exe$\""
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\uninstall.exe$\" /S"
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "$SMPROGRAMS\${NAME}.lnk"
    Delete "$INSTDIR\brevanta.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; Where this made the folder of per-user programs, it goes too, if empty.
    RMDir "$LOCALAPPDATA\Programs"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
