#include "frontends/qt/sys_tray.h"

#include <QKeySequence>

#include <vector>

#include "keys/type_modes.h"
#include "shell/mode_look.h"
#include "shell/tray_menu.h"

namespace nq {

SysTray::SysTray(QObject* parent) : QObject(parent) {
    menu.setObjectName("traymenu");
    menu.setTitle("TrayMenu");
    BuildMenu();
    icon.setContextMenu(&menu);
    connect(&icon, &QSystemTrayIcon::activated, this, &SysTray::OnActivated);
}

void SysTray::BuildMenu() {
    // The items, their order and names come from the program's menu table.
    std::vector<QMenu*> open{&menu};
    for (const TrayMenuEntry& entry : TrayMenuEntries()) {
        QMenu& to = *open.back();
        switch (entry.kind) {
            case TrayMenuEntry::Kind::Submenu: {
                QMenu* sub = to.addMenu(QString::fromLatin1(entry.caption));
                sub->setObjectName(entry.name);
                sub->menuAction()->setObjectName(entry.name);
                open.push_back(sub);
                break;
            }
            case TrayMenuEntry::Kind::EndSubmenu:
                open.pop_back();
                break;
            case TrayMenuEntry::Kind::Separator:
                to.addSeparator()->setObjectName(entry.name);
                break;
            case TrayMenuEntry::Kind::Item: {
                QAction* action = to.addAction(QString::fromLatin1(entry.caption));
                action->setObjectName(entry.name);
                const TrayCommand command = entry.command;
                if (const int mode = ModeOfCommand(command); mode >= 0) {
                    action->setCheckable(true);
                    modeItems[static_cast<std::size_t>(mode)] = action;
                }
                if (*entry.shortcut != '\0') {
                    // The key hook answers F1 and F12 before any menu sees them; the
                    // menu only shows the keys.
                    action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
                    action->setShortcutContext(Qt::WidgetShortcut);
                    action->setShortcutVisibleInContextMenu(true);
                }
                connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
                break;
            }
        }
    }
}

void SysTray::OnCommand(TrayCommand command) {
    if (const int mode = ModeOfCommand(command); mode >= 0) {
        emit modeRequested(mode);
        // Choosing an item toggled its tick; the ticks show the mode in force, which a
        // refused request has not changed.
        SetModeTicks(tickedMode);
        return;
    }
    switch (command) {
        case TrayCommand::ShowWindow:
            emit showWindowRequested();
            break;
        case TrayCommand::Settings:
            emit settingsRequested();
            break;
        case TrayCommand::Words:
            emit wordsRequested();
            break;
        case TrayCommand::HelpContents:
            emit helpContentsRequested();
            break;
        case TrayCommand::Feedback:
            emit feedbackRequested();
            break;
        case TrayCommand::CheckForUpdates:
            emit updatesRequested();
            break;
        case TrayCommand::About:
            emit aboutRequested();
            break;
        case TrayCommand::Exit:
            emit exitRequested();
            break;
        default:
            break;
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
    icon.setToolTip(QString::fromStdString(TrayTip(modeLine.toStdString())));
    icon.setIcon(trayIcon);
}

void SysTray::SetModeTicks(int mode) {
    tickedMode = mode;
    for (std::size_t i = 0; i < modeItems.size(); ++i) {
        modeItems[i]->setChecked(static_cast<int>(i) == mode && mode >= 0);
    }
}

void SysTray::OnActivated(QSystemTrayIcon::ActivationReason reason) {
    // A double click arrives as a click and a double click: the mode advances twice.
    const bool click = reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick;
    // Qt opens the context menu itself; only the clicks are ours to act on.
    if (OnTrayIconEvent(click ? TrayIconEvent::LeftClick : TrayIconEvent::Other,
                        menu.isVisible()) == TrayIconAction::NextMode) {
        emit modeRequested(kNextMode);
    }
}

}  // namespace nq
