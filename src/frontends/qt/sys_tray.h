#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <array>

#include "shell/tray_menu.h"

namespace nq {

// The tray icon and its menu. The icon's colour shows the typing mode and its
// tip reads "Numquill <version> (<mode line>)". A click (each click of a double
// click too) asks for the next mode; the right button opens the menu. The menu's
// items only signal: the keypad window and the program act on them.
class SysTray : public QObject {
    Q_OBJECT
  public:
    explicit SysTray(QObject* parent = nullptr);

    // Shows the icon with the picture and the tip built from the mode line.
    void AddTrayIcon(const QString& modeLine);
    void RemoveTrayIcon();
    // Rebuilds the tip from the mode line and sends the picture of the mode.
    void RefreshTrayIcon(const QString& modeLine);
    // trayIconHandle: the picture of the mode in force.
    void SetIconPicture(const QIcon& icon) { trayIcon = icon; }

    // Ticks the item of the mode; none for Off (the menu has no Off item).
    void SetModeTicks(int mode);

    bool IsShown() const { return icon.isVisible(); }
    QString ToolTip() const { return icon.toolTip(); }
    QIcon CurrentIcon() const { return icon.icon(); }
    QMenu& Menu() { return menu; }
    QSystemTrayIcon& Icon() { return icon; }

  signals:
    void showWindowRequested();
    // 0..3 from the menu, 99 (the next mode) from a click on the icon.
    void modeRequested(int mode);
    void settingsRequested();
    void wordsRequested();
    void helpContentsRequested();
    void feedbackRequested();
    void updatesRequested();
    void aboutRequested();
    void exitRequested();

  private:
    void BuildMenu();
    void OnCommand(TrayCommand command);
    void OnActivated(QSystemTrayIcon::ActivationReason reason);

    QMenu menu;
    QSystemTrayIcon icon;
    QIcon trayIcon;
    std::array<QAction*, 4> modeItems{};
    int tickedMode = -1;
};

}  // namespace nq
