#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/keypad_view.h"

namespace nq::sim {

// A keypad window and tray that record what the core asked them to show.
class SimKeypadView : public KeypadView {
  public:
    static constexpr int kInfoClearMs = 2500;

    SimKeypadView(Clock& clock, WindowId window);

    void ColorKey(int key, bool value) override;
    void ShowInfo(const std::string& info, bool endless) override;
    void UpdateCaption(const std::string& newCap) override;
    void ShowCandidates(const std::vector<std::string>& words, int marked) override {
        candidates = words;
        markedCandidate = marked;
    }
    void SetTrayIcon(int mode) override { trayMode = mode; }
    void SetModeTicks(int mode) override { tickedMode = mode; }
    void ShowErrorBox(const std::string& text) override { errorBoxes.push_back(text); }
    void ShowHelp(bool showSettings) override { helpShown.push_back(showSettings); }
    void RequestExit() override { exitRequested = true; }
    WindowId KeypadWindow() const override { return window; }
    bool PointerOverKeypad() const override { return pointerOver; }

    bool visible = true;
    bool pointerOver = false;
    std::set<int> lit;                          // keys lit now
    std::vector<std::pair<int, bool>> colored;  // every ColorKey that changed a picture
    std::string caption = "Mode: ";
    std::string info;
    std::vector<std::string> infoLog;  // every text put on the information line
    std::vector<std::string> errorBoxes;
    std::vector<std::string> candidates;  // the candidate strip
    int markedCandidate = -1;
    std::vector<bool> helpShown;
    int trayMode = -1;
    int tickedMode = -1;
    bool exitRequested = false;

  private:
    WindowId window;
    std::unique_ptr<Timer> clrInfo;
};

}  // namespace nq::sim
