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

    // A commit to a field, whoever made it. fcitx5 commits the preedit shown in a
    // field itself when the field loses the focus, unless the application does
    // (ClientUnfocusCommit); the engine must then not commit it a second time.
    void Committed(const fcitx::InputContext* context, const std::string& text);
    // Whether the preedit the field shows went, or goes, into its text without the
    // engine: committed by fcitx5 already, or by the application as it loses the
    // focus (`leaving`).
    bool PreeditCommittedElsewhere(bool leaving) const;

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
    // The preedit shown in the field itself (not in the input panel), "" for none.
    std::string inFieldPreedit;
    bool preeditTaken = false;
    bool committing = false;
};

}  // namespace nq
