#pragma once

#include <string>

#include "shell/program_front.h"

namespace nq::win32 {

// The boxes the program's windows show: a message with OK, and a question with Yes
// and No. Tests put a recording one in place of the system's.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Who raised a box and what its Yes does decide when it comes up, whether it
    // takes the focus and which button is the default (BoxRules).
    virtual void Show(ProgramFront::BoxKind kind, const std::string& title, const std::string& text,
                      BoxOrigin origin = BoxOrigin::Asked) = 0;
    // True for Yes.
    virtual bool AskYesNo(const std::string& title, const std::string& text, YesEffect yes,
                          BoxOrigin origin = BoxOrigin::Asked) = 0;
};

}  // namespace nq::win32
