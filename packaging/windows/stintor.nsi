; The Stintor installer for Windows, built by scripts/package-windows:
;   makensis -DVERSION=<x.y.z> -DSTAGING=<folder> -DLISTS=<folder> -DOUTFILE=<file> stintor.nsi
; STAGING is what the Windows build installs (cmake --install); LISTS holds
; install-files.nsh and uninstall-files.nsh, written from it file by file.
;
; It installs for the player who runs it, without administrator rights: the
; programs folder, a Start-menu entry for each of the three programs there
; is, started in the season folder the player chose, and, when chosen, the
; demo season written into that folder by stintor_demo. The uninstaller
; removes the files it installed, the entries and its registry key, and
; nothing else: never a season's file or folder.
;
; Command line, for a silent install (/S) too:
;   /SEASON=<folder>  the season folder (default: Stintor-demo in Documents)
;   /NODEMO           leaves out the demo season
;   /D=<folder>       the programs folder (NSIS's own: last, unquoted)
; Exit status 2 when the season folder cannot be used (nothing installed)
; or the demo season could not be written; silent, it says why in
; %TEMP%\stintor-setup.log.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Stintor"
!define MENU_FOLDER "$SMPROGRAMS\Stintor"

Name "Stintor ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Stintor"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Stintor ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Stintor"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Stintor ${VERSION} setup"
VIAddVersionKey "CompanyName" "Stintor developers"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 Stintor developers, MIT licence"

; The season folder the player chose, and the folder the entries start in
; (its util folder when the season lies there, as in the demo).
Var Season
Var StartIn

; The Start-menu entries, one for each window program the build made:
; program, entry name, description.
!macro FrontEnds what
  !insertmacro ${what} stintorw "Stintor" "Run a championship against the real field, race by race"
  !insertmacro ${what} stintorb "Stintor BGN for Win" "Run a championship against the real field, race by race"
  !insertmacro ${what} stinta_b "Stintor Menu Screen" "Run a championship from the 640 x 480 menu screen, race by race"
!macroend
!macro MakeEntry program name description
  !if /FileExists "${STAGING}/${program}.exe"
    CreateShortCut "${MENU_FOLDER}\${name}.lnk" "$INSTDIR\${program}.exe" "" \
      "$INSTDIR\${program}.exe" 0 SW_SHOWNORMAL "" "${description}"
  !endif
!macroend
!macro RemoveEntry program name description
  !if /FileExists "${STAGING}/${program}.exe"
    Delete "${MENU_FOLDER}\${name}.lnk"
  !endif
!macroend

!define MUI_ABORTWARNING
; The programs' own icon (makensis works in this script's folder).
!define MUI_ICON "../../win/resources/stintor.ico"
!define MUI_UNICON "../../win/resources/stintor.ico"
!define MUI_WELCOMEPAGE_TEXT "This installs Stintor ${VERSION}, the season manager for the Nascar 2/99 racing sim, for you alone: it needs no administrator rights.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGING}/LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_HEADER_TEXT "Choose the season folder"
!define MUI_PAGE_HEADER_SUBTEXT "Choose the folder the Start-menu entries start the programs in."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The programs work in a season's utility folder, beside the sim: the folder that holds the calendar stintor.cal, or the folder whose util folder holds it.$\r$\n$\r$\nWith the demo season, choose a new or empty folder: the demo is written into it, its utility folder util beside its sim folder sim."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Season folder"
!define MUI_DIRECTORYPAGE_VARIABLE $Season
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE SeasonPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "Stintor is installed. Its Start-menu entries start the programs in $StartIn."
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Section "Stintor programs" SecPrograms
  SectionIn RO
  !include "${LISTS}/install-files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Stintor ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Stintor developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Demo season" SecDemo
  ; The folder is whole and absolute and holds no quote (CheckSeason), so
  ; quoted it is one argument; no shell reads this command line.
  DetailPrint "Writing the demo season into $Season"
  nsExec::ExecToLog '"$INSTDIR\stintor_demo.exe" "$Season"'
  Pop $0
  ${If} $0 != 0
    SetErrorLevel 2
    StrCpy $0 "The demo season could not be written into $Season (stintor_demo: $0). The programs are installed."
    Call LogWhyInSilence
    MessageBox MB_ICONEXCLAMATION|MB_OK $0 /SD IDOK
  ${EndIf}
SectionEnd

Section "-Start menu"
  StrCpy $StartIn $Season
  ${IfNot} ${FileExists} "$Season\stintor.cal"
  ${AndIf} ${FileExists} "$Season\util\stintor.cal"
    StrCpy $StartIn "$Season\util"
  ${EndIf}
  CreateDirectory "${MENU_FOLDER}"
  ; An entry's working folder is the output folder; set without SetOutPath,
  ; which would create it.
  StrCpy $OUTDIR $StartIn
  !insertmacro FrontEnds MakeEntry
  StrCpy $OUTDIR $INSTDIR
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPrograms} "The programs, the stand-in sim stintor_sim, the demo writer stintor_demo, the manual pages and the licence."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDemo} "A demo season of four races with the stand-in sim, written into the season folder, which must be new or empty."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; $0 is empty when $Season can be used, else why not. $Season loses its
; trailing backslashes.
Function CheckSeason
  ${Do}
    StrCpy $0 $Season "" -1
    ${IfThen} $0 != "\" ${|} ${ExitDo} ${|}
    StrCpy $Season $Season -1
  ${Loop}
  StrCpy $0 ""
  StrLen $3 $Season
  StrCpy $1 $Season 1 1
  ${If} $3 == 2
  ${AndIf} $1 == ":"
    StrCpy $0 "Choose a folder for the season, not a whole drive."
    Return
  ${EndIf}
  StrCpy $1 $Season 2 1
  StrCpy $2 $Season 2
  ${If} $1 != ":\"
  ${AndIf} $2 != "\\"
    StrCpy $0 "The season folder $\"$Season$\" is not a whole folder name such as C:\Games\Season."
    Return
  ${EndIf}
  ${For} $4 0 $3
    StrCpy $1 $Season 1 $4
    ${If} $1 == '"'
      StrCpy $0 "The season folder $Season holds a quote, which no folder name can."
      Return
    ${EndIf}
  ${Next}
  ${IfNot} ${SectionIsSelected} ${SecDemo}
    ${IfNot} ${FileExists} "$Season\*.*"
      StrCpy $0 "There is no folder $Season. Choose the utility folder of your season, or write the demo season into a new folder."
    ${EndIf}
    Return
  ${EndIf}
  ${If} $Season == $INSTDIR
    StrCpy $0 "The demo season needs a folder of its own, not the programs folder."
    Return
  ${EndIf}
  ${If} ${FileExists} "$Season"
  ${AndIfNot} ${FileExists} "$Season\*.*"
    StrCpy $0 "$Season is a file. The demo season needs a new or empty folder."
    Return
  ${EndIf}
  FindFirst $1 $2 "$Season\*.*"
  ${DoUntil} $2 == ""
    ${If} $2 != "."
    ${AndIf} $2 != ".."
      StrCpy $0 "$Season is not empty. The demo season needs a new or empty folder: choose another, or leave out the demo season."
      ${ExitDo}
    ${EndIf}
    FindNext $1 $2
  ${Loop}
  FindClose $1
FunctionEnd

; A silent install has no window to say why it stops: $0 goes into
; stintor-setup.log in the player's temporary folder (%TEMP%) instead.
Function LogWhyInSilence
  ${IfNot} ${Silent}
    Return
  ${EndIf}
  FileOpen $1 "$TEMP\stintor-setup.log" w
  FileWrite $1 "$0$\r$\n"
  FileClose $1
FunctionEnd

Function SeasonPageLeave
  Call CheckSeason
  ${If} $0 != ""
    MessageBox MB_ICONEXCLAMATION|MB_OK $0
    Abort
  ${EndIf}
FunctionEnd

Function .onInit
  StrCpy $Season "$DOCUMENTS\Stintor-demo"
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/SEASON=" $R1
  ${IfNot} ${Errors}
    StrCpy $Season $R1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/NODEMO" $R1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecDemo}
  ${EndIf}
  ${If} ${Silent}
    Call CheckSeason
    ${If} $0 != ""
      Call LogWhyInSilence
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !include "${LISTS}/uninstall-files.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  !insertmacro FrontEnds RemoveEntry
  RMDir "${MENU_FOLDER}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
