#pragma once

#include <functional>
#include <string>

#include "ime/ime_view.h"
#include "shell/program_front.h"

namespace nq {

// What the program shell asks of a front end, inside an input method: no keypad
// window and no tray to draw (the framework's panel offers the modes), and what a
// box would say goes to the framework's message line and to the log.
class ImeFront : public ProgramFront {
  public:
    explicit ImeFront(ImeView& view) : view(view) {}

    void LoadKeyPictures() override {}
    void ApplyOpacity(int) override {}
    void PlaceKeypadWindow() override {}
    void SetTopMost(bool) override {}
    void StartKeypadWindow(bool) override {}
    void RevealKeypadWindow() override {}
    bool TrayAvailable() const override { return true; }
    void AddTrayIcon() override {}
    void RemoveTrayIcon() override {}
    bool ModalDialogOpen() const override { return false; }
    void ShowSettingsDialog() override {}
    void CloseDialogs() override {}
    void ShowBox(BoxKind kind, const std::string& title, const std::string& text,
                 BoxOrigin origin) override;
    void Finished() override {}

  private:
    ImeView& view;
};

}  // namespace nq
