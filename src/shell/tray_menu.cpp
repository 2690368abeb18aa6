/*
 * Holds the tray menu as one flat table and answers what its items and the icon's mouse events
 * mean. A front end walks the entries in order to build the menu, then uses ModeOfCommand and
 * IsTicked to tie an item's command to a typing mode. The functions keep no state: the mode in
 * force and whether the menu is open come from the caller.
 */
#include "shell/tray_menu.h"

#include <array>

#include "keys/type_modes.h"

namespace nq {

namespace {

using Kind = TrayMenuEntry::Kind;

// The order here is the order on screen, and each Submenu needs its EndSubmenu. Keep the array
// size equal to the number of lines: too small does not compile, too large adds zeroed entries
// with null strings.
constexpr std::array<TrayMenuEntry, 20> kEntries = {{
    {Kind::Item, "mnuShow", "Main Window", "", TrayCommand::ShowWindow},
    {Kind::Submenu, "mnuTypes", "Type Mode", "", TrayCommand::None},
    {Kind::Item, "mnuMultiTap", kTypeModeLooks[kMultiTap].name, "", TrayCommand::MultiTap},
    {Kind::Item, "mnuSingleTap", kTypeModeLooks[kSingleTap].name, "", TrayCommand::SingleTap},
    {Kind::Item, "mnuSingleTapPlus", kTypeModeLooks[kSingleTapPlus].name, "",
     TrayCommand::SingleTapPlus},
    {Kind::Item, "mnuNumbers", kTypeModeLooks[kNumbers].name, "", TrayCommand::Numbers},
    {Kind::EndSubmenu, "", "", "", TrayCommand::None},
    {Kind::Separator, "sep2", "", "", TrayCommand::None},
    {Kind::Item, "SettingsMenu", "Settings", "", TrayCommand::Settings},
    {Kind::Item, "mnuWords", "Words", "", TrayCommand::Words},
    {Kind::Submenu, "mnuHelp", "Help", "", TrayCommand::None},
    {Kind::Item, "mnuHelpContents", "Help Contents", "F1", TrayCommand::HelpContents},
    {Kind::Separator, "sep11", "", "", TrayCommand::None},
    {Kind::Item, "bugmnu", "Report a bug/Send feedback", "", TrayCommand::Feedback},
    {Kind::Separator, "sep12", "", "", TrayCommand::None},
    {Kind::Item, "updatesMenu", "Check for Updates", "", TrayCommand::CheckForUpdates},
    {Kind::Item, "mnuAbout", "About", "", TrayCommand::About},
    {Kind::EndSubmenu, "", "", "", TrayCommand::None},
    {Kind::Separator, "sep1", "", "", TrayCommand::None},
    {Kind::Item, "exitTrayMenu", "Exit", "F12", TrayCommand::Exit},
}};

}  // namespace

// The span refers to the constant table, so it stays valid while the program runs.
std::span<const TrayMenuEntry> TrayMenuEntries() {
    return kEntries;
}

int ModeOfCommand(TrayCommand command) {
    switch (command) {
        case TrayCommand::MultiTap:
            return 0;
        case TrayCommand::SingleTap:
            return 1;
        case TrayCommand::SingleTapPlus:
            return 2;
        case TrayCommand::Numbers:
            return 3;
        default:
            return -1;
    }
}

bool IsTicked(TrayCommand command, int modeInForce) {
    const int mode = ModeOfCommand(command);
    // The test for mode >= 0 keeps items without a mode, which give -1, from being ticked when
    // modeInForce is -1 as well.
    return mode >= 0 && mode == modeInForce;
}

TrayIconAction OnTrayIconEvent(TrayIconEvent event, bool menuOpen) {
    // This comes before the event is looked at, so an open menu blocks left and right clicks
    // alike.
    if (menuOpen) {
        return TrayIconAction::None;
    }
    switch (event) {
        case TrayIconEvent::LeftClick:
            return TrayIconAction::NextMode;
        case TrayIconEvent::RightClick:
            return TrayIconAction::OpenMenu;
        case TrayIconEvent::Other:
            break;
    }
    return TrayIconAction::None;
}

}  // namespace nq
