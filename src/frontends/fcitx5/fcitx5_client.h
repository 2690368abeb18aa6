#pragma once

#include <fcitx-utils/trackableobject.h>
#include <fcitx/inputcontext.h>

#include "frontends/fcitx5/mode_menu.h"
#include "ime/ime_client.h"

namespace nq {

// The engine's client over fcitx5's input context of the focused field: preedit,
// commits, forwarded keys, surrounding text, the candidate list and the auxiliary
// text of the input panel. Calls with no field in focus go nowhere.
class Fcitx5Client : public ImeClient {
  public:
    explicit Fcitx5Client(ModeMenu& menu) : menu(menu) {}

    // The input context the engine's text goes to; nullptr: none.
    void SetContext(fcitx::InputContext* ic);
    fcitx::InputContext* Context() const { return ic.get(); }

    void ShowPreedit(const std::string& text, int marked) override;
    void Commit(const std::string& text) override;
    void ForwardKey(int vk) override;
    std::optional<Surrounding> SurroundingText() override;
    void ShowCandidates(const std::vector<std::string>& words, int marked) override;
    void ShowMode(int mode) override;
    void ShowInfo(const std::string& text) override;

  private:
    ModeMenu& menu;
    fcitx::TrackableObjectReference<fcitx::InputContext> ic;
};

}  // namespace nq
