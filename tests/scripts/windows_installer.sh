#!/usr/bin/env bash
# The installer under wine, once through: windows_installer.sh BUILD
# A silent install (/S) puts the program, its dictionary, its help and the uninstaller
# under Program Files, the Start-menu group and the Run value in place; the installed
# copy starts, types a word into notepad and exits with F12 (windows_e2e.sh); the
# silent uninstall removes the program, its shortcuts and the Run value, and keeps the
# user's words and settings in %APPDATA%\Numquill. An upgrade in between keeps the
# user's choice not to start with the session. Needs DISPLAY and a WINEPREFIX with
# its server running (scripts/lib/windows_desktop.sh sets both up).
set -euo pipefail
BUILD="$1"
SETUP="$(ls "$BUILD"/Numquill-*-setup.exe | tail -n 1)"
HERE="$(cd "$(dirname "$0")" && pwd)"
RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
trap 'echo "FAILED: the step on line $LINENO failed" >&2' ERR
fail() {
    echo "FAILED: $*" >&2
    exit 1
}
unix_path() { winepath -u "$(wine cmd /c "echo $1" | tr -d '\r')"; }
run_value() { wine reg query "$RUN_KEY" /v Numquill 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }

program_files="$(unix_path '%ProgramW6432%')"
start_menu="$(unix_path '%ProgramData%')/Microsoft/Windows/Start Menu/Programs/Numquill"
appdata="$(unix_path '%APPDATA%')/Numquill"
installed="$program_files/Numquill"
rm -rf "$appdata"
wine reg delete "$RUN_KEY" /v Numquill /f >/dev/null 2>&1 || true

wine "$SETUP" /S || fail "the installer ended with status $?"
for file in numquill.exe numquill-keyboard-guard.exe dic.dat help.htm uninstall.exe; do
    [ -f "$installed/$file" ] || fail "$installed/$file is missing after the install"
done
for link in "Numquill.lnk" "Numquill Help.lnk" "Uninstall Numquill.lnk"; do
    [ -f "$start_menu/$link" ] || fail "the Start menu lacks $link"
done
[ "$(run_value)" = '"C:\Program Files\Numquill\numquill.exe"' ] ||
    fail "the Run value holds $(printf %q "$(run_value)")"

NUMQUILL_EXE="$installed/numquill.exe" "$HERE/windows_e2e.sh" "$BUILD" TypeAWordAndExit
[ -f "$appdata/me.dat" ] && [ -f "$appdata/dic.dat" ] || fail "the user's files were not made"

# An upgrade over it keeps what the user chose: with "start with the session" turned off
# (the Run value gone), a silent install of the same setup leaves it off, and the user's
# files as they were.
wine reg delete "$RUN_KEY" /v Numquill /f >/dev/null
settings_before="$(md5sum <"$appdata/me.dat")"
wine "$SETUP" /S || fail "the upgrade ended with status $?"
[ -z "$(run_value)" ] || fail "the upgrade turned starting with the session back on"
[ "$(md5sum <"$appdata/me.dat")" = "$settings_before" ] || fail "the upgrade changed the settings"

# The uninstaller copies itself away and runs from there, so its command returns before
# it is done: its work is waited for (the folder goes before the shortcuts and the Run value).
wine "$installed/uninstall.exe" /S
uninstalled() { [ ! -e "$installed" ] && [ ! -e "$start_menu" ] && [ -z "$(run_value)" ]; }
for _ in $(seq 60); do uninstalled && break; sleep 0.2; done
[ ! -e "$installed" ] || fail "$installed is still there after the uninstall: $(ls "$installed")"
[ ! -e "$start_menu" ] || fail "the Start-menu group is still there"
[ -z "$(run_value)" ] || fail "the Run value is still there"
[ -f "$appdata/me.dat" ] && [ -f "$appdata/dic.dat" ] || fail "the user's files were removed"
echo "passed: install, run, uninstall"
