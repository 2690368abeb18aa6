#pragma once

#include "ui/box_presenter.h"
#include "ui/tray_actions.h"

namespace nq {

// The tray's dialog items until the dialogs exist: the About box, and for the
// others a box that says plainly they are not in this build.
class InterimTrayActions : public TrayActions {
  public:
    explicit InterimTrayActions(BoxPresenter& boxes) : boxes(boxes) {}

    void ShowSettings() override;
    void ShowHelp(bool showSettings) override;
    void SendFeedback() override;
    void CheckForUpdates() override;
    void ShowAbout() override;
    void CloseDialogs() override {}

  private:
    void NotInThisBuild(const QString& what);

    BoxPresenter& boxes;
};

}  // namespace nq
