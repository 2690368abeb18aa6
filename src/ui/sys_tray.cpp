#include "ui/sys_tray.h"

#include <QKeySequence>

#include "keys/type_modes.h"
#include "ui/version.h"

namespace nq {

SysTray::SysTray(QObject* parent) : QObject(parent) {
    menu.setObjectName("traymenu");
    menu.setTitle("TrayMenu");
    BuildMenu();
    icon.setContextMenu(&menu);
    connect(&icon, &QSystemTrayIcon::activated, this, &SysTray::OnActivated);
}

QAction* SysTray::AddItem(QMenu& to, const char* name, const QString& caption) {
    QAction* action = to.addAction(caption);
    action->setObjectName(name);
    return action;
}

void SysTray::AddSeparator(QMenu& to, const char* name) {
    to.addSeparator()->setObjectName(name);
}

void SysTray::BuildMenu() {
    connect(AddItem(menu, "mnuShow", "Main Window"), &QAction::triggered, this,
            &SysTray::showWindowRequested);

    QMenu* types = menu.addMenu("Type Mode");
    types->setObjectName("mnuTypes");
    types->menuAction()->setObjectName("mnuTypes");
    const char* names[] = {"mnuMultiTap", "mnuSingleTap", "mnuSingleTapPlus", "mnuNumbers"};
    for (int mode = 0; mode < 4; ++mode) {
        QAction* item =
            AddItem(*types, names[mode], kTypeModeLooks[static_cast<std::size_t>(mode)].name);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, mode] { OnModeItem(mode); });
        modeItems[static_cast<std::size_t>(mode)] = item;
    }
    AddSeparator(menu, "sep2");

    connect(AddItem(menu, "SettingsMenu", "Settings"), &QAction::triggered, this,
            &SysTray::settingsRequested);
    connect(AddItem(menu, "mnuWords", "Words"), &QAction::triggered, this,
            &SysTray::wordsRequested);

    QMenu* help = menu.addMenu("Help");
    help->setObjectName("mnuHelp");
    help->menuAction()->setObjectName("mnuHelp");
    QAction* contents = AddItem(*help, "mnuHelpContents", "Help Contents");
    connect(contents, &QAction::triggered, this, &SysTray::helpContentsRequested);
    AddSeparator(*help, "sep11");
    connect(AddItem(*help, "bugmnu", "Report a bug/Send feedback"), &QAction::triggered, this,
            &SysTray::feedbackRequested);
    AddSeparator(*help, "sep12");
    connect(AddItem(*help, "updatesMenu", "Check for Updates"), &QAction::triggered, this,
            &SysTray::updatesRequested);
    connect(AddItem(*help, "mnuAbout", "About"), &QAction::triggered, this,
            &SysTray::aboutRequested);
    AddSeparator(menu, "sep1");

    QAction* exit = AddItem(menu, "exitTrayMenu", "Exit");
    connect(exit, &QAction::triggered, this, &SysTray::exitRequested);

    // The key hook answers F1 and F12 before any menu sees them; the menu only
    // shows the keys, and the shortcuts live nowhere but in the menu itself.
    for (auto [action, key] : {std::pair{contents, Qt::Key_F1}, std::pair{exit, Qt::Key_F12}}) {
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
    }
}

void SysTray::AddTrayIcon(const QString& modeLine) {
    RefreshTrayIcon(modeLine);
    icon.show();
}

void SysTray::RemoveTrayIcon() {
    icon.hide();
}

void SysTray::RefreshTrayIcon(const QString& modeLine) {
    icon.setToolTip(QString("Numquill %1 (%2)").arg(QString::fromStdString(GetVer()), modeLine));
    icon.setIcon(trayIcon);
}

void SysTray::SetModeTicks(int mode) {
    tickedMode = mode;
    for (std::size_t i = 0; i < modeItems.size(); ++i) {
        modeItems[i]->setChecked(static_cast<int>(i) == mode);
    }
}

void SysTray::OnModeItem(int mode) {
    emit modeRequested(mode);
    // Choosing an item toggled its tick; the ticks show the mode in force, which a
    // refused request has not changed.
    SetModeTicks(tickedMode);
}

void SysTray::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    // While the menu is open, clicks on the icon neither change the mode nor open
    // a second menu.
    if (menu.isVisible()) {
        return;
    }
    // A double click arrives as a click and a double click: the mode advances twice.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
        emit modeRequested(kNextMode);
    }
}

}  // namespace nq
