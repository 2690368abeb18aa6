#pragma once

#include <array>
#include <functional>
#include <memory>

#include <fcitx/action.h>
#include <fcitx/menu.h>
#include <fcitx/userinterfacemanager.h>

#include "keys/type_modes.h"

namespace nq {

// The typing modes in fcitx5's status area: one entry that shows the mode in force
// and opens a menu of the five, the one in force checked. Picking one asks `pick`.
class ModeMenu {
  public:
    ModeMenu(fcitx::UserInterfaceManager& ui, std::function<void(int)> pick);
    ModeMenu(const ModeMenu&) = delete;
    ModeMenu& operator=(const ModeMenu&) = delete;

    // The entry the input method puts in a field's status area.
    fcitx::Action& Entry() { return entry; }
    // The mode in force changed: the entry and the checks follow, in `ic` when given.
    void Show(int mode, fcitx::InputContext* ic);
    int Shown() const { return shown; }

  private:
    fcitx::SimpleAction entry;
    fcitx::Menu menu;
    std::array<std::unique_ptr<fcitx::SimpleAction>, kTypeModeLooks.size()> modes;
    int shown = kSingleTap;
};

}  // namespace nq
