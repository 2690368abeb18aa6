#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace nq::test {

// A real application that tests type into: how to start it on a file of the
// session, how to find its window, and how to read its text back.
struct TargetApp {
    enum class ReadBack {
        kSelectAllCopy,  // Ctrl+A, Ctrl+C and the clipboard
        kCatFile,        // a terminal running `cat > file`: end its input, read the file
    };

    std::string name{};         // a test name's suffix
    std::string program{};      // the executable that must be installed
    std::string windowClass{};  // its top-level window's class, as xdotool searches it
    ReadBack readBack = ReadBack::kSelectAllCopy;
    int startTimeoutMs = 20000;
    // Writes what the application needs into a session folder (text.txt there is
    // the file it edits) and gives its command line.
    std::vector<std::string> (*prepare)(const std::string& dir) = nullptr;
    std::map<std::string, std::string> env{};  // added to the session's
    // The folder of the session that holds the application's own profile, when
    // its first start is slow (LibreOffice's takes half a minute): the first
    // profile made is kept for the test run and later sessions start from a copy.
    std::string profile{};

    bool Terminal() const { return readBack == ReadBack::kCatFile; }
};

// Test output names an application by its name.
void PrintTo(const TargetApp& app, std::ostream* out);

// featherpad, the editor most tests use.
const TargetApp& Featherpad();
// The applications that the end-to-end suite types into: Qt and GTK 3 editors,
// LibreOffice Writer with its own X11 toolkit and with GTK 3, Chromium on a page
// with a text area, and xterm running cat.
const std::vector<TargetApp>& RealApps();

}  // namespace nq::test
