/*
 * Keeps what a keypad window would show in plain fields that a test can read. Current state and
 * logs are separate: clearing the information line by timer leaves infoLog as it was.
 */
#include "platform/sim/sim_keypad_view.h"

namespace nq::sim {

namespace {

// Takes numpad digits, Multiply and Add (96 to 107) and 109 to 111; Separator, 108, is left out.
bool HasPicture(int key) {
    return (key >= 96 && key <= 107) || (key >= 109 && key <= 111);
}

std::string TrimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

SimKeypadView::SimKeypadView(Clock& clock, WindowId window)
    : window(window), clrInfo(clock.CreateTimer([this] { info.clear(); })) {}

void SimKeypadView::ColorKey(int key, bool value) {
    // While the view is hidden, a request changes neither lit nor colored.
    if (!visible || !HasPicture(key)) {
        return;
    }
    if (value) {
        lit.insert(key);
    } else {
        lit.erase(key);
    }
    colored.emplace_back(key, value);
}

void SimKeypadView::ShowInfo(const std::string& text, bool endless) {
    info = text;
    infoLog.push_back(text);
    if (!endless) {
        clrInfo->Start(kInfoClearMs);
    }
}

void SimKeypadView::UpdateCaption(const std::string& newCap) {
    caption = TrimBlanks(newCap);
}

}  // namespace nq::sim
