/*
 * Replaces the Win32 message boxes in tests, turning each box or question into one line of text
 * that a test can compare whole.
 */
#pragma once

#include <string>
#include <vector>

#include "frontends/win32/message_boxes.h"

namespace nq::win32::test {

// Boxes that are recorded instead of shown; questions get the answer set here.
struct RecordingBoxes : MessageBoxes {
    void Show(ProgramFront::BoxKind, const std::string& title, const std::string& text,
              BoxOrigin origin) override {
        // The kind of box is not kept.
        shown.push_back((origin == BoxOrigin::Unasked ? "(unasked) " : "") + title + ": " + text);
    }
    bool AskYesNo(const std::string& title, const std::string& text, YesEffect yes,
                  BoxOrigin origin) override {
        // The marks come in a fixed order, so an unasked question whose Yes is not harmless reads
        // "(unasked) [No] title: text".
        asked.push_back(std::string(origin == BoxOrigin::Unasked ? "(unasked) " : "") +
                        (yes != YesEffect::Harmless ? "[No] " : "") + title + ": " + text);
        return answer;
    }
    std::vector<std::string> shown;
    std::vector<std::string> asked;
    bool answer = false;
};

}  // namespace nq::win32::test
