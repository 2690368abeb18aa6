#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop.h"

namespace nq {

// Windows in which the engines limit what they send. In office windows (word
// processors whose main windows misbehave) they skip the clipboard extras: case
// changes, adding words, auto add. In terminals, where Ctrl+C interrupts the
// running program, they never select, copy or paste at all. The lists ship as a
// text file that packagers and users can read and extend.
class OfficeWindows {
  public:
    explicit OfficeWindows(Desktop& desktop);

    // True when the window's class name occurs anywhere in the office list (a part
    // of an entry counts, and so does an empty name: a window we cannot tell is not
    // risked), and for every terminal.
    bool IsOfficeWindow(WindowId window);
    bool IsTerminalWindow(WindowId window);

    // Adds the classes of a list file: one name per line, # starts a comment,
    // [office] and [terminal] start a section (office when none is named).
    void AddClasses(std::string_view fileText);

    const std::string& ClassList() const { return officeClassList; }

  private:
    bool IsTerminalClass(const std::string& className) const;

    Desktop& desktop;
    std::string officeClassList;  // comma-separated
    std::vector<std::string> terminalClasses;
};

}  // namespace nq
