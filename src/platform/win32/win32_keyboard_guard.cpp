/*
 * Starts the guard process with two inherited handles, the read end of a pipe and a handle of this
 * process, and then writes it short text lines. "P" with a key code and the extended flag
 * announces a key; "Q" marks an orderly end. A null pipe means that there is no guard: it stays
 * null when the start fails and becomes null when a write fails, and Pressing then does nothing,
 * so keys can be sent with or without a guard.
 */
#include "platform/win32/win32_keyboard_guard.h"

#include <cstdio>
#include <string>

#include "platform/win32/win32_paths.h"

namespace nq::win32 {

std::filesystem::path KeyboardGuard::ProgramPath() {
    return ExecutablePath().parent_path() / L"numquill-keyboard-guard.exe";
}

KeyboardGuard::KeyboardGuard(const std::filesystem::path& program, bool numLockOn) {
    std::error_code missing;
    // With the error code passed in, a path that cannot be examined counts as no file instead of
    // throwing.
    if (program.empty() || !std::filesystem::is_regular_file(program, missing)) {
        return;
    }
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        return;
    }
    // Only the read end goes to the guard: our end staying with us alone is what
    // makes the pipe break when we go.
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE self = nullptr;
    // GetCurrentProcess gives a pseudo-handle that would mean the guard itself once used there, so
    // a real one is made. It is inheritable and allows only waiting for the process to end.
    DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self,
                    SYNCHRONIZE, TRUE, 0);
    // Only these two handles are inherited, whatever else of ours is inheritable.
    SIZE_T size = 0;
    // This first call only reports the size the list needs; the second one sets it up.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::string attributes(size, '\0');
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    // The attribute list keeps a pointer to this array, so it must live until the list is deleted.
    HANDLE handles[] = {readEnd, self};
    bool ready = InitializeProcThreadAttributeList(list, 1, 0, &size) &&
                 UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                           sizeof handles, nullptr, nullptr);
    // Inherited handles have the same values in the child, so they can be passed as decimal
    // numbers: process, pipe, then NumLock as 1 or 0. CreateProcessW may write into the command
    // line, hence a string of our own.
    std::wstring command = L"\"" + program.wstring() + L"\" " +
                           std::to_wstring(reinterpret_cast<ULONG_PTR>(self)) + L" " +
                           std::to_wstring(reinterpret_cast<ULONG_PTR>(readEnd)) + L" " +
                           (numLockOn ? L"1" : L"0");
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = list;
    PROCESS_INFORMATION process{};
    ready = ready && self != nullptr &&
            CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE,
                           EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW, nullptr, nullptr,
                           &startup.StartupInfo, &process);
    DeleteProcThreadAttributeList(list);
    // The guard has its own copy by now. If ours stayed open, writes would go on succeeding after
    // the guard had ended, and Send would not notice.
    CloseHandle(readEnd);
    if (self != nullptr) {
        CloseHandle(self);
    }
    if (!ready) {
        CloseHandle(writeEnd);
        return;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    pipe = writeEnd;
}

KeyboardGuard::~KeyboardGuard() {
    if (pipe != nullptr) {
        Send("Q 0\n", 4);
        CloseHandle(pipe);
    }
}

void KeyboardGuard::Pressing(int vk, bool extended) {
    // The extended flag makes a separate key: Enter is 13 and the keypad's Enter 269. The highest
    // index is 255 + 256 = 511, the last bit of the set.
    const std::size_t key = static_cast<std::size_t>(vk & 0xFF) + (extended ? 256 : 0);
    if (pipe == nullptr || announced.test(key)) {
        return;
    }
    announced.set(key);
    char note[24];
    const int size = std::snprintf(note, sizeof note, "P %d %d\n", vk & 0xFF, extended ? 1 : 0);
    Send(note, static_cast<DWORD>(size));
}

void KeyboardGuard::Send(const char* note, DWORD size) {
    // At most 512 short notes in a session: the pipe's buffer never fills, so the
    // write never waits on the guard.
    DWORD written = 0;
    if (!WriteFile(pipe, note, size, &written, nullptr)) {
        CloseHandle(pipe);
        pipe = nullptr;  // the guard is gone
    }
}

}  // namespace nq::win32
