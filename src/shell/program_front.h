#pragma once

#include <string>

#include "shell/box_rules.h"

namespace nq {

// What the program asks of its front end, the toolkit that draws the keypad window,
// the tray and the boxes (Qt on X11, plain Win32 on Windows). The front end only
// draws and forwards events; the order and the rules are the program shell's.
class ProgramFront {
  public:
    enum class BoxKind { Plain, Information, Warning, Error };

    virtual ~ProgramFront() = default;

    virtual void LoadKeyPictures() = 0;
    // The stored opacity level, as startup applies it.
    virtual void ApplyOpacity(int level) = 0;
    // Bottom-right corner of the screen.
    virtual void PlaceKeypadWindow() = 0;
    virtual void SetTopMost(bool topmost) = 0;
    // Startup: the window shown, or left hidden (in the tray) when `minimized`.
    virtual void StartKeypadWindow(bool minimized) = 0;
    // "Main Window": the pictures, then the window in front without taking the focus.
    virtual void RevealKeypadWindow() = 0;

    // The tray icon, with the picture and tip of the mode in force.
    virtual bool TrayAvailable() const = 0;
    virtual void AddTrayIcon() = 0;
    virtual void RemoveTrayIcon() = 0;

    // The settings dialog, modeless; an open one comes to the front.
    virtual bool ModalDialogOpen() const = 0;
    virtual void ShowSettingsDialog() = 0;
    // At the real exit: the settings dialog and whatever it opened.
    virtual void CloseDialogs() = 0;

    // A modal box; returns when the user closed it. One that comes unasked waits
    // for a pause in the typing and does not take the focus (BoxRules).
    virtual void ShowBox(BoxKind kind, const std::string& title, const std::string& text,
                         BoxOrigin origin) = 0;

    // The program has ended: the event loop may stop.
    virtual void Finished() = 0;
};

}  // namespace nq
