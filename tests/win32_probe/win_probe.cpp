// A helper for the end-to-end tests under wine: reads and sets what a test must see
// or arrange on the Windows side (an editor's text, the clipboard, the focus, the
// program's memory) and types keys as the keyboard would.
//   win_probe text CLASS            the text of the first edit control in the window
//   win_probe set-text CLASS TEXT   replaces that text, the caret at its end
//   win_probe rect CLASS            that control's place on the screen: left top right bottom
//   win_probe focus CLASS           brings the window of that class to the front
//   win_probe wait CLASS MS         waits until a window of that class exists
//   win_probe gone CLASS MS         waits until no window of that class exists
//   win_probe clip-set TEXT | clip-get
//   win_probe memory CLASS          working set and committed bytes of the window's process
//   win_probe keys GAP_MS VK...     key presses (VK in decimal), GAP_MS apart
//   win_probe started               a bare program's start: shows a window, prints the wall
//                                   clock then as the program's startup report does, ends
//   win_probe post CLASS MSG W L    posts a message (decimal numbers) to the window of that
//                                   class, as the shell does for a click on a tray icon
#include "platform/win32/win32_api.h"

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/win32_text.h"
#include "platform/win32/win32_wall_clock.h"

namespace {

using nq::win32::Narrow;
using nq::win32::Widen;

HWND Find(const char* windowClass) {
    return FindWindowW(Widen(windowClass).c_str(), nullptr);
}

int Text(const char* windowClass) {
    HWND window = Find(windowClass);
    if (window == nullptr) {
        return 2;
    }
    HWND edit = FindWindowExW(window, nullptr, L"Edit", nullptr);
    HWND source = edit != nullptr ? edit : window;
    const LRESULT length = SendMessageW(source, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(source, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    std::fputs(Narrow(text).c_str(), stdout);
    return 0;
}

HWND EditOf(const char* windowClass) {
    HWND window = Find(windowClass);
    HWND edit = window != nullptr ? FindWindowExW(window, nullptr, L"Edit", nullptr) : nullptr;
    return edit != nullptr ? edit : window;
}

int SetText(const char* windowClass, const char* text) {
    HWND edit = EditOf(windowClass);
    if (edit == nullptr) {
        return 2;
    }
    const std::wstring wide = Widen(text);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    SendMessageW(edit, EM_SETSEL, wide.size(), static_cast<LPARAM>(wide.size()));
    return 0;
}

int Rect(const char* windowClass) {
    HWND edit = EditOf(windowClass);
    RECT box{};
    if (edit == nullptr || !GetWindowRect(edit, &box)) {
        return 2;
    }
    std::printf("%ld %ld %ld %ld\n", box.left, box.top, box.right, box.bottom);
    return 0;
}

bool WaitFor(const char* windowClass, int ms, bool present) {
    for (int waited = 0; waited <= ms; waited += 50) {
        if ((Find(windowClass) != nullptr) == present) {
            return true;
        }
        Sleep(50);
    }
    return false;
}

int ClipSet(const char* text) {
    const std::wstring wide = Widen(text);
    if (!OpenClipboard(nullptr)) {
        return 2;
    }
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(memory), wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    return 0;
}

int ClipGet() {
    if (!OpenClipboard(nullptr)) {
        return 2;
    }
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data != nullptr) {
        std::fputs(Narrow(static_cast<const wchar_t*>(GlobalLock(data))).c_str(), stdout);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return 0;
}

int Memory(const char* windowClass) {
    HWND window = Find(windowClass);
    DWORD process = 0;
    if (window == nullptr || GetWindowThreadProcessId(window, &process) == 0) {
        return 2;
    }
    HANDLE handle = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process);
    PROCESS_MEMORY_COUNTERS_EX counters{};
    if (handle == nullptr ||
        !GetProcessMemoryInfo(handle, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters)) {
        return 2;
    }
    CloseHandle(handle);
    std::printf("working_set_kb=%zu commit_kb=%zu\n", counters.WorkingSetSize / 1024,
                counters.PagefileUsage / 1024);
    return 0;
}

void Key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

int Keys(int argc, char* argv[]) {
    const int gap = std::atoi(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const WORD vk = static_cast<WORD>(std::atoi(argv[i]));
        Key(vk, false);
        Key(vk, true);
        Sleep(static_cast<DWORD>(gap));
    }
    return 0;
}

// The reference the program's startup is measured against: a window shown by a program
// that does nothing else, and the wall clock then, in seconds since 1970.
int Started() {
    HWND window = CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        return 2;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    std::fprintf(stderr, "probe: started at %s\n", nq::win32::WallClockSeconds().c_str());
    DestroyWindow(window);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        return 2;
    }
    const std::string command = argv[1];
    if (command == "text" && argc == 3) {
        return Text(argv[2]);
    }
    if (command == "set-text" && argc == 4) {
        return SetText(argv[2], argv[3]);
    }
    if (command == "rect" && argc == 3) {
        return Rect(argv[2]);
    }
    if (command == "focus" && argc == 3) {
        HWND window = Find(argv[2]);
        return window != nullptr && SetForegroundWindow(window) ? 0 : 2;
    }
    if ((command == "wait" || command == "gone") && argc == 4) {
        return WaitFor(argv[2], std::atoi(argv[3]), command == "wait") ? 0 : 1;
    }
    if (command == "clip-set" && argc == 3) {
        return ClipSet(argv[2]);
    }
    if (command == "clip-get") {
        return ClipGet();
    }
    if (command == "memory" && argc == 3) {
        return Memory(argv[2]);
    }
    if (command == "started") {
        return Started();
    }
    if (command == "post" && argc == 6) {
        HWND window = Find(argv[2]);
        return window != nullptr &&
                       PostMessageW(window, static_cast<UINT>(std::strtoul(argv[3], nullptr, 10)),
                                    static_cast<WPARAM>(std::strtoul(argv[4], nullptr, 10)),
                                    static_cast<LPARAM>(std::strtol(argv[5], nullptr, 10)))
                   ? 0
                   : 2;
    }
    if (command == "keys" && argc >= 3) {
        return Keys(argc, argv);
    }
    return 2;
}
