#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ime/ime_client.h"
#include "platform/clock.h"
#include "platform/keypad_view.h"

namespace nq {

// The keypad window as an input method shows it: the candidate strip is the
// framework's candidate list, the mode is the panel's, the information line is
// the framework's auxiliary text. There is no window and no tray.
class ImeView : public KeypadView {
  public:
    static constexpr int kInfoMs = 2500;

    ImeView(ImeClient& client, Clock& clock);

    void ColorKey(int, bool) override {}
    void ShowInfo(const std::string& info, bool endless) override;
    void UpdateCaption(const std::string&) override {}
    void ShowCandidates(const std::vector<std::string>& words, int marked) override {
        client.ShowCandidates(words, marked);
    }
    void SetTrayIcon(int mode) override { client.ShowMode(mode); }
    void SetModeTicks(int) override {}
    void ShowErrorBox(const std::string& text) override { ShowInfo(text, false); }
    void ShowHelp(bool) override {}
    void RequestExit() override {}
    WindowId KeypadWindow() const override { return 0; }

  private:
    ImeClient& client;
    std::unique_ptr<Timer> infoTimer;
};

}  // namespace nq
