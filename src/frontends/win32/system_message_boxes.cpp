#include "frontends/win32/system_message_boxes.h"

#include "platform/win32/win32_text.h"

namespace nq::win32 {

namespace {

UINT BoxIcon(ProgramFront::BoxKind kind) {
    switch (kind) {
        case ProgramFront::BoxKind::Plain:
            return 0;
        case ProgramFront::BoxKind::Information:
            return MB_ICONINFORMATION;
        case ProgramFront::BoxKind::Warning:
            return MB_ICONWARNING;
        case ProgramFront::BoxKind::Error:
            break;
    }
    return MB_ICONERROR;
}

// Windows boxes break lines at CR LF.
std::wstring WindowsLines(const std::string& text) {
    std::wstring wide = Widen(text);
    std::wstring lines;
    lines.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] == L'\n' && (i == 0 || wide[i - 1] != L'\r')) {
            lines += L'\r';
        }
        lines += wide[i];
    }
    return lines;
}

}  // namespace

int SystemMessageBoxes::Run(const std::string& title, const std::string& text, UINT flags) {
    ++open;
    // A box asked for from a dialog belongs to it, so the dialog waits for the answer.
    const HWND active = GetActiveWindow();
    const int answer = MessageBoxW(active != nullptr ? active : owner, WindowsLines(text).c_str(),
                                   Widen(title).c_str(), flags | MB_SETFOREGROUND);
    --open;
    return answer;
}

void SystemMessageBoxes::Show(ProgramFront::BoxKind kind, const std::string& title,
                              const std::string& text) {
    Run(title, text, MB_OK | BoxIcon(kind));
}

bool SystemMessageBoxes::AskYesNo(const std::string& title, const std::string& text) {
    return Run(title, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace nq::win32
