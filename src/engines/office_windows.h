#pragma once

#include <string>
#include <string_view>

#include "platform/desktop.h"

namespace nq {

// The windows in which the engines never send their clipboard extras: word
// processors whose main windows misbehave with them, and terminals, where Ctrl+C
// interrupts the running program. The list ships as a text file that packagers and
// users can read and extend.
class OfficeWindows {
  public:
    explicit OfficeWindows(Desktop& desktop);

    // True when the window's class name occurs anywhere in the list (a part of an
    // entry counts, and so does an empty name: a window we cannot tell is not risked).
    bool IsOfficeWindow(WindowId window);

    // Adds the classes of a list file: one name per line, # starts a comment.
    void AddClasses(std::string_view fileText);

    const std::string& ClassList() const { return officeClassList; }

  private:
    Desktop& desktop;
    std::string officeClassList;  // comma-separated
};

}  // namespace nq
