#pragma once

namespace nq {

// What the tray menu's dialog items and the F1 key open: the settings dialog,
// the help page, the feedback mail, the update check and the About box.
class TrayActions {
  public:
    virtual ~TrayActions() = default;

    // Shows the settings dialog modeless; an open one comes to the front.
    virtual void ShowSettings() = 0;
    // The help page; at its settings chapter when showSettings is true.
    virtual void ShowHelp(bool showSettings) = 0;
    virtual void SendFeedback() = 0;
    virtual void CheckForUpdates() = 0;
    virtual void ShowAbout() = 0;
    // At the real exit: closes the settings dialog and whatever it opened.
    virtual void CloseDialogs() = 0;
};

}  // namespace nq
