/*
 * Creates a message-only window and ties it to its object through the window's user data, where
 * the window procedure finds the handler. Messages the handler declines, or that come while no
 * object is tied, get the default treatment.
 */
#include "platform/win32/win32_message_window.h"

#include <utility>

namespace nq::win32 {

namespace {

constexpr wchar_t kClassName[] = L"NumquillMessageWindow";

void RegisterOnce(HINSTANCE instance) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // The class belongs to the whole process, so windows after the first find it already
    // registered.
    if (GetClassInfoExW(instance, kClassName, &existing)) {
        return;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
}

}  // namespace

MessageWindow::MessageWindow(Handler handler) : handler(std::move(handler)) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterOnce(instance);
    window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                             nullptr);
    if (window != nullptr) {
        // The object is stored before the procedure is swapped in, so that Procedure finds it from
        // its first message on.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
    }
}

MessageWindow::~MessageWindow() {
    if (window != nullptr) {
        // DestroyWindow still sends messages; with the pointer cleared they no longer reach the
        // handler of an object being destroyed.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

LRESULT CALLBACK MessageWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<MessageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && self->handler && self->handler(message, wParam, lParam)) {
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace nq::win32
