# The Windows program (the Win32 front end over the core) cross-built with mingw-w64,
# and its tests under wine on a private Xvfb display: the Win32 platform's tests and
# numquill.exe typing into wine's notepad. Sourced after common.sh and windows.sh.
# shellcheck shell=bash

WINDOWS_DESKTOP_PACKAGES=(xvfb xdotool x11-xkb-utils numlockx)
WINDOWS_PROGRAM_TARGETS=(numquill_dist numquill_setup win32_tests shell_tests win_probe)

# Builds build-win/dist/ (numquill.exe, dic.dat, help.htm), the installer
# (Numquill-<version>-setup.exe) and the Windows tests of the desktop in BUILD. Leaves wine running (stop_wine ends it).
build_windows_program() {
    local build="${1:-$ROOT/build-win}"
    ensure_windows_packages
    build_windows_deps
    start_wine "$build"
    configure_windows "$build"
    cmake --build "$build" -j "$JOBS" --target "${WINDOWS_PROGRAM_TARGETS[@]}"
    check_windows_program "$build/dist/numquill.exe"
}

# The program needs no DLL beside it: it imports only from Windows' own.
check_windows_program() {
    local exe="$1" dll
    while read -r dll; do
        case "${dll,,}" in
            kernel32.dll | user32.dll | gdi32.dll | shell32.dll | advapi32.dll | ole32.dll | \
                msvcrt.dll | api-ms-win-crt-*.dll | comctl32.dll | comdlg32.dll | winhttp.dll | \
                shlwapi.dll) ;;
            *)
                echo "numquill.exe needs $dll, which is not part of Windows" >&2
                return 1
                ;;
        esac
    done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
}

# A private X display for wine's windows; sets DISPLAY and WIN_XVFB_PID.
start_windows_display() {
    local work="$1"
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    WIN_XVFB_PID=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=":$(head -n1 "$work/display")"
}

# Runs the Windows desktop tests of BUILD: the Win32 platform and keypad window tests,
# then numquill.exe end to end in wine's notepad (tests/scripts/windows_e2e.sh). CTest's
# summary line comes last.
run_windows_desktop_tests() {
    local build="${1:-$ROOT/build-win}"
    ensure_packages "${WINDOWS_DESKTOP_PACKAGES[@]}"
    local work
    work="$(mktemp -d /tmp/numquill-win-XXXXXX)"
    # The wine server keeps the display it started with: a fresh one for this display.
    stop_wine
    start_windows_display "$work"
    start_wine "$build"
    # With no window manager on the display, wine waits up to 2 s for one at each
    # window it shows unless its windows are unmanaged.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    local status=0
    ctest_under_wine "$build" --output-on-failure --timeout 300 -L win32 || status=1
    stop_wine
    kill "$WIN_XVFB_PID" 2>/dev/null || true
    rm -rf "$work"
    return $status
}
