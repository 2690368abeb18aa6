#include "engines/office_windows.h"

#include "engines/clipboard_free_windows.inc"

namespace nq {

OfficeWindows::OfficeWindows(Desktop& desktop) : desktop(desktop) {
    AddClasses(kClipboardFreeWindows);
}

bool OfficeWindows::IsOfficeWindow(WindowId window) {
    return officeClassList.find(desktop.WindowClassName(window)) != std::string::npos;
}

void OfficeWindows::AddClasses(std::string_view fileText) {
    while (!fileText.empty()) {
        const auto end = fileText.find('\n');
        std::string_view line = fileText.substr(0, end);
        fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
        while (!line.empty() &&
               (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        if (line.empty() || line.front() == '#' || line.find(',') != std::string_view::npos) {
            continue;
        }
        if (!officeClassList.empty()) {
            officeClassList += ',';
        }
        officeClassList += line;
    }
}

}  // namespace nq
