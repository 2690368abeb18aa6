#pragma once

#include <string>
#include <vector>

#include "platform/autostart.h"
#include "platform/key_source.h"
#include "shell/program_front.h"

namespace nq::test {

// A front end that writes down what the program shell asked of it, in order.
class RecordingFront : public ProgramFront {
  public:
    void LoadKeyPictures() override { Log("LoadKeyPictures"); }
    void ApplyOpacity(int level) override { Log("ApplyOpacity " + std::to_string(level)); }
    void PlaceKeypadWindow() override { Log("PlaceKeypadWindow"); }
    void SetTopMost(bool topmost) override { Log(topmost ? "SetTopMost" : "SetTopMost off"); }
    void StartKeypadWindow(bool minimized) override {
        Log(minimized ? "StartKeypadWindow hidden" : "StartKeypadWindow shown");
    }
    void RevealKeypadWindow() override { Log("RevealKeypadWindow"); }
    // This query and ModalDialogOpen answer from a flag and are not logged, so the expected lists
    // hold only actions, however often the shell asks.
    bool TrayAvailable() const override { return trayAvailable; }
    void AddTrayIcon() override { Log("AddTrayIcon"); }
    void RemoveTrayIcon() override { Log("RemoveTrayIcon"); }
    bool ModalDialogOpen() const override { return modalOpen; }
    void ShowSettingsDialog() override { Log("ShowSettingsDialog"); }
    void CloseDialogs() override { Log("CloseDialogs"); }
    // Boxes go to their own list and not into calls, so their place among the other calls is not
    // recorded. The kind is dropped; only an unasked origin is marked, as in "(unasked) Numquill:
    // ...".
    void ShowBox(BoxKind, const std::string& title, const std::string& text,
                 BoxOrigin origin) override {
        boxes.push_back((origin == BoxOrigin::Unasked ? "(unasked) " : "") + title + ": " + text);
    }
    void Finished() override { Log("Finished"); }

    // Each call notes whether the keys were already taken then.
    void Log(const std::string& call) {
        // Asks at the moment of the call, so the mark shows the state then and not at the end of
        // the test. Without a key source the call is logged plain.
        calls.push_back(keys != nullptr && keys->IsInstalled() ? call + " +keys" : call);
    }

    // Not owned; the test sets it, and the source must live as long as calls are logged.
    const KeySource* keys = nullptr;
    bool trayAvailable = true;
    bool modalOpen = false;
    std::vector<std::string> calls;
    std::vector<std::string> boxes;
};

// An autostart entry that counts its writes and can be made to fail.
class RecordingAutostart : public Autostart {
  public:
    bool SetRunValue(const std::string& name, const std::string& command) override {
        // Counted before the failure check, so writes holds the tries, including refused ones. A
        // refused try leaves the entry as it was.
        ++writes;
        if (fail) {
            return false;
        }
        entry = name + "=" + command;
        return true;
    }
    bool DeleteRunValue(const std::string&) override {
        ++deletes;
        if (fail) {
            return false;
        }
        entry.clear();
        return true;
    }

    bool fail = false;
    int writes = 0;
    int deletes = 0;
    std::string entry;
};

}  // namespace nq::test
