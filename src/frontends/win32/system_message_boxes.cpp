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

int SystemMessageBoxes::Run(const std::string& title, const std::string& text, UINT flags,
                            BoxOrigin origin) {
    if (!BoxRules::TakesFocus(origin) && clock != nullptr) {
        WaitUntilQuiet(*clock, watch);
    }
    // Only a box the user asked for is brought to the foreground; an unasked one
    // stays behind the window in front (the system lets a program that is not in
    // front take it only when asked to) and waits for a click.
    if (BoxRules::TakesFocus(origin)) {
        flags |= MB_SETFOREGROUND;
    }
    ++open;
    // A box asked for from a dialog belongs to it, so the dialog waits for the answer.
    const HWND active = GetActiveWindow();
    const int answer = MessageBoxW(active != nullptr ? active : owner, WindowsLines(text).c_str(),
                                   Widen(title).c_str(), flags);
    --open;
    return answer;
}

void SystemMessageBoxes::Show(ProgramFront::BoxKind kind, const std::string& title,
                              const std::string& text, BoxOrigin origin) {
    Run(title, text, MB_OK | BoxIcon(kind), origin);
}

bool SystemMessageBoxes::AskYesNo(const std::string& title, const std::string& text, YesEffect yes,
                                  BoxOrigin origin) {
    const UINT defaultButton =
        BoxRules::DefaultAnswer(yes) == Answer::Yes ? MB_DEFBUTTON1 : MB_DEFBUTTON2;
    return Run(title, text, MB_YESNO | MB_ICONQUESTION | defaultButton, origin) == IDYES;
}

}  // namespace nq::win32
