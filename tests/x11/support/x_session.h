#pragma once

#include <csignal>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/target_app.h"

namespace nq::test {

// A private X desktop for a test: Xvfb on a free display, a window manager and,
// when asked, a real editor with the focus. Everything ends with the session.
class XSession {
  public:
    // The first program that a session (with the app, when given) needs and that is
    // not installed; empty when all are.
    static std::string Missing(const TargetApp* app);
    // nullptr with the reason in *why when Xvfb or openbox is missing or fails.
    static std::unique_ptr<XSession> Start(std::string* why);
    // The same, with an application in front that takes keys, and the keyboard
    // made ready for keys from XTEST (see there).
    static std::unique_ptr<XSession> StartWithApp(const TargetApp& app, std::string* why);
    // With featherpad in front.
    static std::unique_ptr<XSession> StartWithEditor(std::string* why) {
        return StartWithApp(Featherpad(), why);
    }
    ~XSession();

    const std::string& Display() const { return display; }
    const std::string& Dir() const { return dir; }  // a temporary folder of the session
    std::map<std::string, std::string> Env() const;

    RunResult Run(const std::vector<std::string>& argv, int timeoutMs = 10000,
                  const std::string& input = "", bool capture = true) const;
    // xdotool with these arguments; true on success.
    bool Xdotool(const std::vector<std::string>& args) const;

    const TargetApp& App() const { return app; }
    // Starts the application on an empty file and gives it the focus.
    bool StartEditor();
    // Ends the editor as a crash would.
    void KillEditor() { editor.Signal(SIGKILL); }
    bool FocusEditor();
    // The editor's whole text, copied out through the clipboard (which it
    // changes). A terminal's text is what cat wrote, once its input is ended:
    // read it once, at the end.
    std::string EditorText();
    // Empties the editor.
    void ClearEditor();

    // The clipboard's data as a target, read with xclip.
    RunResult ReadClipboard(const std::string& target = "UTF8_STRING") const;
    // Puts data on the clipboard as a target with xclip (which stays as its owner).
    bool WriteClipboard(const std::string& data, const std::string& target = "UTF8_STRING") const;

    // Called while the session waits (for a command, or between polls): keeps the
    // test's own X clients answering.
    void SetIdle(std::function<void()> idle) { this->idle = std::move(idle); }
    void Wait(int ms) const;

    // Sets the keyboard layouts ("us", "us,il").
    bool SetLayouts(const std::string& layouts) const;

  private:
    XSession() = default;
    // Whether the application in front types a key and gives its text back.
    bool TakesKeys();
    // Leaves the clipboard and the primary selection without an owner, as a new
    // desktop has them.
    void DropSelections() const;
    // Keeps the application's profile for later sessions, the first time.
    void KeepProfile() const;

    std::string display;
    std::string dir;
    std::function<void()> idle;
    TargetApp app;
    ChildProcess server;
    ChildProcess windowManager;
    ChildProcess editor;
};

}  // namespace nq::test
