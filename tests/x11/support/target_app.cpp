/*
 * Describes the applications that tests type into, as data: each TargetApp carries its names, its
 * time limit and a function that prepares a session folder and returns the command line. The
 * session calls prepare just before it starts the program, then looks for a window of windowClass.
 * Files and profiles written here go under the given folder, so sessions do not share them.
 */
#include "support/target_app.h"

#include <filesystem>
#include <fstream>

namespace nq::test {

namespace {

std::vector<std::string> FeatherpadCommand(const std::string& dir) {
    return {"featherpad", "--standalone", dir + "/text.txt"};
}

std::vector<std::string> MousepadCommand(const std::string& dir) {
    return {"mousepad", dir + "/text.txt"};
}

// A profile of its own, made on the first start, without the first-start dialogs
// and without the corrections made while typing (capitals at a sentence's start,
// word completion), which would change the text typed.
std::vector<std::string> WriterCommand(const std::string& dir) {
    // The folder above user must match the profile name "libreoffice" in RealApps, which is what
    // the session copies and keeps. A kept profile is copied in before this runs, so the settings
    // below are written over the copied ones.
    const std::filesystem::path user = dir + "/libreoffice/user";
    std::filesystem::create_directories(user);
    std::ofstream(user / "registrymodifications.xcu") << R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Writer/AutoFunction/Format/ByInput"><prop oor:name="Enable" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Writer/AutoFunction/Completion"><prop oor:name="Enable" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/AutoCorrect"><prop oor:name="CapitalAtStartSentence" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/AutoCorrect"><prop oor:name="UseReplacementTable" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";
    // UserInstallation takes a URL and names the folder that contains user, not user itself.
    return {"soffice",  "-env:UserInstallation=file://" + dir + "/libreoffice",
            "--writer", "--norestore",
            "--nologo", "--nolockcheck"};
}

// A page that is one text area with the focus.
std::vector<std::string> ChromiumCommand(const std::string& dir) {
    std::ofstream(dir + "/page.html")
        << "<!doctype html><meta charset=\"utf-8\"><title>text</title>"
           "<textarea autofocus spellcheck=\"false\" autocomplete=\"off\" "
           "style=\"width:95vw;height:90vh\"></textarea>\n";
    // The data folder inside the session gives the browser a fresh profile, apart from any browser
    // already in use. With --app the page opens in a window without tabs or an address bar.
    return {"chromium",
            "--no-sandbox",
            "--disable-gpu",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--password-store=basic",
            "--disable-features=Translate",
            "--user-data-dir=" + dir + "/chromium",
            "--app=file://" + dir + "/page.html"};
}

// A Tk text widget (Tk's Right moves from a selection's start and its paste does
// not replace a selection). Ctrl+A selects all, as elsewhere, for the read-back.
std::vector<std::string> TkCommand(const std::string& dir) {
    // In the binding, "end -1c" leaves out the newline that a Tk text always keeps at its end, and
    // break stops Tk's own Control-a, which would move the cursor, from running after it.
    std::ofstream(dir + "/tkedit.tcl")
        << "text .t -width 80 -height 20 -undo 0\n"
           "pack .t -expand 1 -fill both\n"
           "bind .t <Control-a> {.t tag add sel 1.0 {end -1c}; break}\n"
           "focus .t\n";
    // The name given here is what the window search for "tkedit" in RealApps relies on.
    return {"wish", dir + "/tkedit.tcl", "-name", "tkedit"};
}

// cat in the terminal's canonical mode: the terminal's own line editing
// (erase with BackSpace) is all there is.
std::vector<std::string> XtermCommand(const std::string& dir) {
    // The argument after the script becomes $0, so the path reaches the shell as it is, without
    // being quoted into the script. Through exec, cat takes the place of the shell: when its input
    // ends, xterm ends too, and the session waits for that before it reads the file.
    return {"xterm", "-e", "sh", "-c", "exec cat >\"$0\"", dir + "/text.txt"};
}

}  // namespace

// GoogleTest finds this overload by the namespace of TargetApp.
void PrintTo(const TargetApp& app, std::ostream* out) {
    *out << app.name;
}

const TargetApp& Featherpad() {
    static const TargetApp app{.name = "featherpad",
                               .program = "featherpad",
                               .windowClass = "featherpad",
                               .startTimeoutMs = 15000,
                               .prepare = FeatherpadCommand};
    return app;
}

// The list is built on the first call, so it is ready even for a caller that runs during static
// initialisation. The two Writer entries differ in the toolkit that SAL_USE_VCLPLUGIN selects.
// They share the program and the profile folder, and with them one kept profile, as that is filed
// under the program's name. An entry without readBack is read through the clipboard; xterm sets
// kCatFile because its text ends up in a file.
const std::vector<TargetApp>& RealApps() {
    using enum TargetApp::ReadBack;
    static const std::vector<TargetApp> apps = {
        Featherpad(),
        {.name = "mousepad",
         .program = "mousepad",
         .windowClass = "mousepad",
         .startTimeoutMs = 15000,
         .prepare = MousepadCommand},
        {.name = "writer_x11",
         .program = "soffice",
         .windowClass = "libreoffice-writer",
         .startTimeoutMs = 90000,
         .prepare = WriterCommand,
         .env = {{"SAL_USE_VCLPLUGIN", "gen"}},
         .profile = "libreoffice"},
        {.name = "writer_gtk3",
         .program = "soffice",
         .windowClass = "libreoffice-writer",
         .startTimeoutMs = 90000,
         .prepare = WriterCommand,
         .env = {{"SAL_USE_VCLPLUGIN", "gtk3"}},
         .profile = "libreoffice"},
        {.name = "chromium",
         .program = "chromium",
         .windowClass = "chromium",
         .startTimeoutMs = 60000,
         .prepare = ChromiumCommand},
        {.name = "tk_text",
         .program = "wish",
         .windowClass = "tkedit",
         .startTimeoutMs = 15000,
         .prepare = TkCommand},
        {.name = "xterm_cat",
         .program = "xterm",
         .windowClass = "xterm",
         .readBack = kCatFile,
         .startTimeoutMs = 15000,
         .prepare = XtermCommand},
    };
    return apps;
}

}  // namespace nq::test
