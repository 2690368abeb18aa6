/*
 * Checks the tray menu's table and the small decisions around the icon: which item is ticked, what
 * a click does, and how each mode looks. Outline walks the flat list of entries and rebuilds the
 * nesting from its submenu markers, so one comparison covers names, captions, shortcuts, order and
 * depth. The other tests call functions that take the mode or the menu's state as an argument, so
 * no shell or window is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/mode_look.h"
#include "shell/tray_menu.h"

namespace nq::test {
namespace {

// The menu written out as "name" lines, submenus indented, shortcuts after a tab.
std::vector<std::string> Outline() {
    std::vector<std::string> lines;
    std::string indent;
    for (const TrayMenuEntry& entry : TrayMenuEntries()) {
        // An end marker gives no line of its own; it only takes off the two spaces that its
        // Submenu entry added. Each end marker therefore needs an open submenu before it.
        if (entry.kind == TrayMenuEntry::Kind::EndSubmenu) {
            indent.resize(indent.size() - 2);
            continue;
        }
        std::string line = indent + entry.name;
        // Empty means none, and the pointer itself must not be null. Separators have no caption,
        // so "sep2" stands alone on its line.
        if (*entry.caption != '\0') {
            line += std::string(" ") + entry.caption;
        }
        if (*entry.shortcut != '\0') {
            line += std::string("\t") + entry.shortcut;
        }
        lines.push_back(line);
        // Indents only after the submenu's own line is stored, so its heading stays at the outer
        // level and its items come two spaces deeper.
        if (entry.kind == TrayMenuEntry::Kind::Submenu) {
            indent += "  ";
        }
    }
    // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
    // function that returns the lines.
    EXPECT_EQ(indent, "") << "a submenu is left open";
    return lines;
}

TEST(TrayMenu, ItemsInOrder) {
    EXPECT_EQ(Outline(), (std::vector<std::string>{
                             "mnuShow Main Window",
                             "mnuTypes Type Mode",
                             "  mnuMultiTap MultiTap",
                             "  mnuSingleTap SingleTap",
                             "  mnuSingleTapPlus SingleTap+",
                             "  mnuNumbers Numbers",
                             "sep2",
                             "SettingsMenu Settings",
                             "mnuWords Words",
                             "mnuHelp Help",
                             "  mnuHelpContents Help Contents\tF1",
                             "  sep11",
                             "  bugmnu Report a bug/Send feedback",
                             "  sep12",
                             "  updatesMenu Check for Updates",
                             "  mnuAbout About",
                             "sep1",
                             "exitTrayMenu Exit\tF12",
                         }));
}

TEST(TrayMenu, OnlyTheModeInForceIsTickedAndNoneWhileOff) {
    // The place in this array is the mode's number: MultiTap 0, SingleTap 1, SingleTapPlus 2,
    // Numbers 3.
    const TrayCommand modeItems[] = {TrayCommand::MultiTap, TrayCommand::SingleTap,
                                     TrayCommand::SingleTapPlus, TrayCommand::Numbers};
    // Mode 4 is the off state. It equals no item's number, so the comparison below expects all
    // four unticked.
    for (int mode = 0; mode <= 4; ++mode) {
        for (int item = 0; item < 4; ++item) {
            EXPECT_EQ(IsTicked(modeItems[item], mode), item == mode)
                << "mode " << mode << " item " << item;
            EXPECT_EQ(ModeOfCommand(modeItems[item]), item);
        }
        EXPECT_FALSE(IsTicked(TrayCommand::Exit, mode));
        EXPECT_FALSE(IsTicked(TrayCommand::ShowWindow, mode));
    }
}

TEST(TrayMenu, IconClicksCycleAndTheRightButtonOpensTheMenuUnlessItIsOpen) {
    EXPECT_EQ(OnTrayIconEvent(TrayIconEvent::LeftClick, false), TrayIconAction::NextMode);
    EXPECT_EQ(OnTrayIconEvent(TrayIconEvent::RightClick, false), TrayIconAction::OpenMenu);
    EXPECT_EQ(OnTrayIconEvent(TrayIconEvent::Other, false), TrayIconAction::None);
    // While the menu is open both buttons do nothing, so a click neither changes the mode behind
    // it nor opens a second menu.
    for (auto event : {TrayIconEvent::LeftClick, TrayIconEvent::RightClick}) {
        EXPECT_EQ(OnTrayIconEvent(event, true), TrayIconAction::None);
    }
}

TEST(TrayMenu, EachModeHasItsPictureAndColourAndTheTipNamesTheMode) {
    struct Case {
        int mode;
        const char* picture;
        Rgb colour;
    };
    for (const Case& c :
         {Case{0, "trayBlue", {103, 92, 244}}, Case{1, "trayGreen", {16, 245, 124}},
          Case{2, "trayOlive", {28, 173, 49}}, Case{3, "trayYellow", {237, 245, 15}},
          Case{4, "trayGray", {195, 193, 196}}}) {
        const ModeLook* look = FindModeLook(c.mode);
        // ASSERT stops the test here, since the next lines dereference the pointer.
        ASSERT_NE(look, nullptr);
        EXPECT_STREQ(look->trayPicture, c.picture);
        EXPECT_EQ(look->colour, c.colour);
    }
    // Modes run from 0 to 4; the nearest number on either side must give null and not a
    // neighbour's look.
    EXPECT_EQ(FindModeLook(5), nullptr);
    EXPECT_EQ(FindModeLook(-1), nullptr);
    EXPECT_EQ(TrayTip("SingleTap"), "Numquill 1.0.0.1 (SingleTap)");
}

}  // namespace
}  // namespace nq::test
