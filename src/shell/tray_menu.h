#pragma once

#include <span>

namespace nq {

// What an item of the tray menu asks for.
enum class TrayCommand {
    None,
    ShowWindow,
    MultiTap,
    SingleTap,
    SingleTapPlus,
    Numbers,
    Settings,
    Words,
    HelpContents,
    Feedback,
    CheckForUpdates,
    About,
    Exit,
};

// One line of the tray menu, in order. A submenu's items follow its Submenu line up
// to the matching EndSubmenu.
struct TrayMenuEntry {
    enum class Kind { Item, Separator, Submenu, EndSubmenu };
    Kind kind;
    const char* name;      // the item's name, as tests and tools find it
    const char* caption;   // empty for separators
    const char* shortcut;  // the key shown beside the caption; the key hook answers it
    TrayCommand command;
};

// The tray menu: Main Window, the typing modes, Settings, Words, Help, Exit.
std::span<const TrayMenuEntry> TrayMenuEntries();

// The typing mode a mode item asks for (0..3); -1 for any other item.
int ModeOfCommand(TrayCommand command);
// Exactly the item of the mode in force is ticked; none while Off.
bool IsTicked(TrayCommand command, int modeInForce);

// The icon's mouse events and what they do. A click (each click of a double click
// too) moves to the next mode; the right button opens the menu; while the menu is
// open the icon does nothing, so that no second menu opens and the mode stays.
enum class TrayIconEvent { LeftClick, RightClick, Other };
enum class TrayIconAction { None, NextMode, OpenMenu };
TrayIconAction OnTrayIconEvent(TrayIconEvent event, bool menuOpen);

}  // namespace nq
