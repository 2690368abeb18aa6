#pragma once

#include <memory>
#include <optional>
#include <string>

#include <fcitx-utils/handlertable.h>
#include <fcitx/addoninstance.h>
#include <fcitx/inputcontextproperty.h>
#include <fcitx/inputmethodengine.h>
#include <fcitx/instance.h>

#include "frontends/fcitx5/fcitx5_client.h"
#include "frontends/fcitx5/fcitx5_clock.h"
#include "frontends/fcitx5/field_id.h"
#include "frontends/fcitx5/mode_menu.h"
#include "frontends/fcitx5/wayland_flush.h"
#include "ime/ime_session.h"

namespace nq {

// Numquill as a fcitx5 input method. fcitx5 loads the addon once per process, so one
// engine session serves every field: the focused input context's events go to it,
// and its client draws into that context.
class NumquillEngine : public fcitx::InputMethodEngineV2 {
  public:
    explicit NumquillEngine(fcitx::Instance* instance);
    ~NumquillEngine() override;

    void keyEvent(const fcitx::InputMethodEntry& entry, fcitx::KeyEvent& event) override;
    void activate(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) override;
    void deactivate(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) override;
    void reset(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) override;
    std::string subMode(const fcitx::InputMethodEntry& entry, fcitx::InputContext& ic) override;
    std::string subModeLabelImpl(const fcitx::InputMethodEntry& entry,
                                 fcitx::InputContext& ic) override;

  private:
    // The engine's text goes to `ic` from now on.
    void Focus(fcitx::InputContext* ic);
    // The word under way ends where it stands: the field lost the focus, the input
    // method was switched, or the application reset its state.
    void EndWord(fcitx::InputContextEvent& event);
    std::string ModeName() const;

    fcitx::Instance* instance;
    WaylandFlush wayland;
    ModeMenu menu;
    Fcitx5Client client;
    Fcitx5Clock clock;
    WindowId lastField = 0;
    fcitx::FactoryFor<FieldId> fieldIds;
    std::optional<ImeSession> session;
    std::unique_ptr<fcitx::HandlerTableEntry<fcitx::EventHandler>> commitWatch;
};

}  // namespace nq
