/*
 * Decides from a window's class name whether it is an office window or a terminal. The constructor
 * fills both lists from the built-in text, and later AddClasses calls extend them. Each query asks
 * the desktop for the class name afresh, so nothing is remembered per window.
 */
#include "engines/office_windows.h"

#include <algorithm>

#include "engines/clipboard_free_windows.inc"

namespace nq {

namespace {

std::string_view Trimmed(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.back())) {
        line.remove_suffix(1);
    }
    while (!line.empty() && blank(line.front())) {
        line.remove_prefix(1);
    }
    return line;
}

}  // namespace

OfficeWindows::OfficeWindows(Desktop& desktop) : desktop(desktop) {
    AddClasses(kClipboardFreeWindows);
}

bool OfficeWindows::IsTerminalClass(const std::string& className) const {
    return std::find(terminalClasses.begin(), terminalClasses.end(), className) !=
           terminalClasses.end();
}

bool OfficeWindows::IsOfficeWindow(WindowId window) {
    const std::string className = desktop.WindowClassName(window);
    // An office entry "FrameWin" also matches class "Frame", but not "FrameWin2"; terminal names
    // must match whole.
    return officeClassList.find(className) != std::string::npos || IsTerminalClass(className);
}

bool OfficeWindows::IsTerminalWindow(WindowId window) {
    return IsTerminalClass(desktop.WindowClassName(window));
}

void OfficeWindows::AddClasses(std::string_view fileText) {
    // Each call starts in the office section, whatever section the previous text ended in.
    bool terminals = false;
    while (!fileText.empty()) {
        const auto end = fileText.find('\n');
        const std::string_view line = Trimmed(fileText.substr(0, end));
        // A last line without a newline empties the text, which ends the loop.
        fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
        if (line == "[office]" || line == "[terminal]") {
            terminals = line == "[terminal]";
            continue;
        }
        // Commas separate the joined office list, so a line containing one is skipped.
        if (line.empty() || line.front() == '#' || line.find(',') != std::string_view::npos) {
            continue;
        }
        if (terminals) {
            terminalClasses.emplace_back(line);
            continue;
        }
        if (!officeClassList.empty()) {
            officeClassList += ',';
        }
        officeClassList += line;
    }
}

}  // namespace nq
