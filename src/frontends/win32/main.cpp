// Numquill on Windows: type into any application with the numeric keypad, the way one
// types on a phone. main() makes sure one copy runs, finds the user's files and runs
// the program until its real exit.
#include "platform/win32/win32_api.h"

#include <commctrl.h>

#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "frontends/win32/named_mutex_lock.h"
#include "frontends/win32/win32_program.h"
#include "platform/win32/win32_paths.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_wall_clock.h"
#include "shell/command_runner.h"
#include "shell/instance_lock.h"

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

// The arguments as the user typed them, in UTF-8 (argv is in the ANSI code page).
std::vector<std::string> Arguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return args;
    }
    for (int i = 1; i < count; ++i) {
        args.push_back(nq::win32::Narrow(wide[i]));
    }
    LocalFree(wide);
    return args;
}

// A program built for the desktop has no console of its own: started from cmd.exe or
// a script, it writes into the console it was started from, whose standard handles it
// takes over unless they were redirected (to a file or a pipe), as they are then.
void UseParentConsole() {
    const bool redirected = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN;
    if (!AttachConsole(ATTACH_PARENT_PROCESS) || redirected) {
        return;
    }
    FILE* stream = nullptr;
    freopen_s(&stream, "CONOUT$", "w", stdout);
    freopen_s(&stream, "CONOUT$", "w", stderr);
    std::cout.clear();
    std::cerr.clear();
}

void ReportStartup() {
    // For the startup benchmark: the wall clock when the keys were taken, in seconds
    // since 1970 as the X11 program prints it.
    std::fprintf(stderr, "numquill: started at %s\n", nq::win32::WallClockSeconds().c_str());
    std::fflush(stderr);
}

}  // namespace

int main() {
    UseParentConsole();
    const std::filesystem::path userFolder = nq::win32::UserFolder();
    const std::filesystem::path programFolder = nq::win32::ExecutablePath().parent_path();
    const std::filesystem::path logFile = userFolder / L"numquill.log";
    const nq::CommandRunner commands(
        {userFolder / L"me.dat", userFolder / L"dic.dat", programFolder / L"dic.dat",
         "They are in your application data folder (%APPDATA%).", "numquill.exe", false, logFile});
    std::error_code ec;
    if (!userFolder.empty()) {
        std::filesystem::create_directories(userFolder, ec);
    }
    const std::vector<std::string> args = Arguments();
    if (const auto status = commands.Run(args, std::cin, std::cout, std::cerr)) {
        std::cout.flush();
        return *status;
    }
    if (const auto status = commands.RefuseLeftovers(args, std::cerr)) {
        return *status;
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

    if (userFolder.empty()) {
        MessageBoxW(nullptr,
                    L"Numquill cannot find your application data folder (%APPDATA%), where it "
                    L"keeps your settings and dictionary.",
                    L"Numquill", MB_OK | MB_ICONERROR);
        return 1;
    }
    const nq::win32::Win32Program::Files files{
        {userFolder / L"me.dat", userFolder / L"dic.dat", programFolder / L"dic.dat",
         userFolder / L"clipboard-free-windows.txt", logFile},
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
