/*
 * Builds the status area entry and its menu once, in the constructor, and registers the actions
 * with fcitx5's user interface manager under names of their own. Show then only changes texts and
 * checks. Picking an item calls `pick` and leaves `shown` alone; the entry follows when Show is
 * called.
 */
#include "frontends/fcitx5/mode_menu.h"

#include <string>
#include <utility>

#include "ime/ime_modes.h"

namespace nq {

namespace {

constexpr const char* kIcon = "numquill";

}  // namespace

ModeMenu::ModeMenu(fcitx::UserInterfaceManager& ui, std::function<void(int)> pick) {
    entry.setIcon(kIcon);
    entry.setShortText(kTypeModeLooks[static_cast<std::size_t>(shown)].name);
    entry.setLongText(kImeModeMenuTitle);
    ui.registerAction("numquill-mode", &entry);
    for (std::size_t i = 0; i < modes.size(); ++i) {
        auto action = std::make_unique<fcitx::SimpleAction>();
        action->setShortText(kTypeModeLooks[i].name);
        action->setCheckable(true);
        action->setChecked(static_cast<int>(i) == shown);
        // The index is the mode, so kTypeModeLooks has to be in the order of the mode numbers.
        action->connect<fcitx::SimpleAction::Activated>(
            [pick, mode = static_cast<int>(i)](fcitx::InputContext*) { pick(mode); });
        ui.registerAction(std::string("numquill-mode-") + kTypeModeLooks[i].name, action.get());
        menu.addAction(action.get());
        modes[i] = std::move(action);
    }
    entry.setMenu(&menu);
}

void ModeMenu::Show(int mode, fcitx::InputContext* ic) {
    if (!IsImeMode(mode)) {
        return;
    }
    shown = mode;
    entry.setShortText(kTypeModeLooks[static_cast<std::size_t>(mode)].name);
    for (std::size_t i = 0; i < modes.size(); ++i) {
        modes[i]->setChecked(static_cast<int>(i) == mode);
    }
    // Without a context the new state is kept and nothing is redrawn.
    if (ic != nullptr) {
        entry.update(ic);
        for (const auto& action : modes) {
            action->update(ic);
        }
    }
}

}  // namespace nq
