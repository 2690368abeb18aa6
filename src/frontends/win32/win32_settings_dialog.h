#pragma once

#include "platform/win32/win32_api.h"

#include <array>
#include <functional>
#include <string>

#include "frontends/win32/dialog_frame.h"
#include "frontends/win32/message_boxes.h"
#include "shell/settings_form.h"

namespace nq::win32 {

// The settings dialog on Win32: the eight settings, the keypad window's opacity
// previewed live, the dictionary's default priorities and the ways to the learning
// dialog and the Words window. The rules are the shell's SettingsForm: this class
// draws the controls, reads them back and shows the boxes. OK applies and stores,
// Cancel only hides, the close box asks the owner to destroy the dialog. Enter and
// Esc press no button.
class Win32SettingsDialog {
  public:
    // Control ids.
    enum Id : int {
        kStartWinChk = 101,
        kUpdatesChk,
        kStartMiniChk,
        kFastDelChk,
        kAutoAddChk,
        kSaveLastChk,
        kWordBeforeChk,
        kBtnDefaultPrio = 120,
        kBtnLearnPrio,
        kBtnWords,
        kOpTypeMode0 = 130,  // 130..134, one per mode
        kModeImage0 = 140,   // 140..144
        kSlider1 = 150,
        kOkBtn = 160,
        kCancelBtn,
        kHelpBtn,
    };

    struct Context {
        SettingsForm::Services form;
        // Every word's priority back to its factory value and the prediction on a new
        // word; throws std::exception with a sentence for the user when it fails.
        std::function<void()> restoreDefaultPriorities;
        std::function<void(bool showSettings)> showHelp;
        std::function<void()> showLearning;
        std::function<void()> showWords;
        // The close box: the owner closes the learning dialog and destroys this one
        // (later: this runs inside the dialog's own message).
        std::function<void()> closeRequested;
    };

    Win32SettingsDialog(Context context, MessageBoxes& boxes, HWND owner);
    ~Win32SettingsDialog();
    Win32SettingsDialog(const Win32SettingsDialog&) = delete;
    Win32SettingsDialog& operator=(const Win32SettingsDialog&) = delete;

    // Shows the dialog (centred the first time) and brings it to the front.
    void Show();
    void Hide() { frame.Hide(); }
    bool IsVisible() const { return frame.IsVisible(); }
    HWND Handle() const { return frame.Handle(); }
    DialogFrame& Frame() { return frame; }

    // What the controls hold now.
    SettingsControls ReadControls() const;
    // True while the load step fills the controls.
    bool onLoad = false;

  private:
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void BuildControls();
    void LoadControls();
    void UpdateModeButtons();
    void OnCommand(int id);
    void OnOk();
    // "Set to default", "Teach Numquill your words" and "Words".
    void PressExtra(SettingsForm::Extra extra);
    void ShowErrors(const std::vector<std::string>& errors);

    Context context;
    MessageBoxes& boxes;
    SettingsForm form;
    DialogFrame frame;
    std::array<HICON, SettingsForm::kModeCount> pictures{};
    bool shownBefore = false;
};

}  // namespace nq::win32
