// Numquill on Windows: type into any application with the numeric keypad, the way one
// types on a phone. main() makes sure one copy runs, finds the user's files and runs
// the program until its real exit.
#include "platform/win32/win32_api.h"

#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/win32/win32_paths.h"
#include "platform/win32/win32_text.h"
#include "shell/instance_lock.h"
#include "shell/version.h"
#include "win32/named_mutex_lock.h"
#include "win32/win32_program.h"

namespace {

// The console's control handler runs on a thread of its own and gets no context: it
// finds the keypad window here and asks it, by message, for the real exit.
std::atomic<HWND> consoleExitTarget{nullptr};

BOOL WINAPI OnConsoleControl(DWORD event) {
    const HWND target = consoleExitTarget.load();
    if (target == nullptr) {
        return FALSE;
    }
    PostMessageW(target, nq::win32::Win32KeypadWindow::kQuitMessage, 0, 0);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        Sleep(2000);  // the process ends when this returns: give the exit its time
    }
    return TRUE;
}

void BeDpiAware() {
    // Sharp at any scaling: per-monitor where Windows offers it, system-wide otherwise.
    using SetContextFn = BOOL(WINAPI*)(HANDLE);
    const auto setContext = reinterpret_cast<SetContextFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (setContext == nullptr || !setContext(reinterpret_cast<HANDLE>(-4))) {
        SetProcessDPIAware();
    }
}

void ReportStartup() {
    // For the startup benchmark: the wall clock when the keys were taken, in seconds
    // since 1970 as the X11 program prints it.
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const unsigned long long since1970 = ticks - 116444736000000000ULL;  // 100 ns units
    std::fprintf(stderr, "numquill: started at %llu.%09llu\n", since1970 / 10000000ULL,
                 (since1970 % 10000000ULL) * 100ULL);
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char* argv[]) {
    AttachConsole(ATTACH_PARENT_PROCESS);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Numquill %s\n", nq::GetVer().c_str());
            return 0;
        }
    }
    BeDpiAware();
    // The slider and the progress bar are common controls.
    const INITCOMMONCONTROLSEX controls{
        sizeof(INITCOMMONCONTROLSEX),
        ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);

    // A second copy touches neither the settings, nor the dictionary, nor the tray.
    nq::win32::NamedMutexLock lock;
    if (!nq::RunsAsOnlyCopy(lock)) {
        return 0;
    }

    const std::filesystem::path userFolder = nq::win32::UserFolder();
    if (userFolder.empty()) {
        MessageBoxW(nullptr,
                    L"Numquill cannot find your application data folder (%APPDATA%), where it "
                    L"keeps your settings and dictionary.",
                    L"Numquill", MB_OK | MB_ICONERROR);
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(userFolder, ec);
    const std::filesystem::path programFolder = nq::win32::ExecutablePath().parent_path();
    const nq::win32::Win32Program::Files files{
        {userFolder / L"me.dat", userFolder / L"dic.dat", programFolder / L"dic.dat",
         userFolder / L"clipboard-free-windows.txt"},
        programFolder / L"help.htm",
        nq::win32::ExecutablePath()};

    nq::win32::Win32Program program(files);
    if (!program.Load()) {
        MessageBoxW(nullptr, L"Numquill could not create its keypad window.", L"Numquill",
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    consoleExitTarget = program.Window();
    SetConsoleCtrlHandler(&OnConsoleControl, TRUE);
    if (std::getenv("NUMQUILL_REPORT_STARTUP") != nullptr) {
        ReportStartup();
    }
    const int status = program.Run();
    consoleExitTarget = nullptr;
    return status;
}
