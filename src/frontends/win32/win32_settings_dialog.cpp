/*
 * Lays out the settings dialog from tables and carries values between its controls and a
 * SettingsControls, while SettingsForm decides what they mean. The constructor builds the controls
 * and fills them once from the settings; showing the dialog again does not reload them. Clicks
 * arrive in OnMessage and go on to OnCommand. OK reads the controls back and gives them to the
 * form, which answers with errors and whether to hide. Slider moves go to the form at once, with
 * onLoad telling it whether the dialog is still being filled.
 */
#include "frontends/win32/win32_settings_dialog.h"

#include <commctrl.h>

#include <exception>
#include <utility>

#include "frontends/win32/key_painter.h"
#include "keys/type_modes.h"
#include "shell/mode_look.h"

namespace nq::win32 {

namespace {

// A twip is 1/1440 inch, so at 96 dpi 255 twips come to 17 pixels and 375 to 25.
constexpr int kControlHeight = 255;
constexpr int kButtonHeight = 375;

// The frames, in twips.
constexpr Twips kStartupFrame{120, 120, 4455, 1455};
// Frames in a column stand 105 twips apart: 120 + 1335 + 105 = 1560 for the next one, and 1560 +
// 855 + 105 = 2520 for the one after. Making one taller means moving those below it.
constexpr Twips kFunctionalityFrame{4680, 120, 4455, 1335};
constexpr Twips kDatabaseFrame{4680, 1560, 4455, 855};
constexpr Twips kModeFrame{120, 1680, 4455, 2175};
constexpr Twips kTransparencyFrame{4680, 2520, 4455, 735};

// The check boxes: one line each, from its place in its frame to the frame's right
// edge, and the control it stands for. A setting more is a line more here.
struct CheckRow {
    int id;
    const char* caption;
    // Also serves as the frame's identity: BuildControls compares it with &kModeFrame, so a row
    // must point at the constant itself and not at a copy.
    const Twips* frame;
    int left;
    int top;
    // A pointer to member, so that the same row serves LoadControls for writing the box and
    // ReadControls for reading it.
    int SettingsControls::*control;
};

// Within each of BuildControls' two passes, the order of the rows is the tab order.
constexpr CheckRow kCheckRows[] = {
    {Win32SettingsDialog::kStartWinChk, "Start with Windows", &kStartupFrame, 120, 240,
     &SettingsControls::startWithWindows},
    {Win32SettingsDialog::kUpdatesChk, "Check for updates on startup", &kStartupFrame, 120, 600,
     &SettingsControls::checkUpdates},
    {Win32SettingsDialog::kStartMiniChk, "Start Minimized (for advanced typers)", &kStartupFrame,
     120, 960, &SettingsControls::startMinimized},
    {Win32SettingsDialog::kFastDelChk, "Fast Delete (remembers only the current word)",
     &kFunctionalityFrame, 120, 240, &SettingsControls::fastDelete},
    {Win32SettingsDialog::kAutoAddChk, "Auto add new words", &kFunctionalityFrame, 120, 600,
     &SettingsControls::autoAdd},
    {Win32SettingsDialog::kWordBeforeChk, SettingsForm::kUseWordBeforeCaption, &kFunctionalityFrame,
     120, 960, &SettingsControls::useWordBefore},
    {Win32SettingsDialog::kSaveLastChk, "or Save last used mode", &kModeFrame, 1920, 1680,
     &SettingsControls::saveLastMode},
};

// The mode buttons' rows in their frame: the option's and the picture's top.
struct ModeRow {
    int optionTop;
    int imageTop;
};
constexpr std::array<ModeRow, SettingsForm::kModeCount> kModeRows{{
    {280, 240},
    {600, 600},
    {960, 960},
    {1320, 1320},
    {1680, 1680},
}};
// BuildControls uses one mode number as the index into both tables. A row left out of kModeRows is
// not noticed here but becomes {0, 0}, so a new mode needs its line there too.
static_assert(kModeRows.size() == kTypeModeLooks.size());

// Turns a place inside a frame into a place in the dialog, which is the parent of the controls.
// "Set to default" at 120, 360 in the database frame lands at 4680 + 120 = 4800 and 1560 + 360 =
// 1920.
constexpr Twips Inside(const Twips& frame, int left, int top, int width, int height) {
    return {frame.left + left, frame.top + top, width, height};
}

// WS_GROUP makes each push button a group of its own, so the arrow keys do not move from one to
// the next; Tab does.
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;

}  // namespace

// The parameter hides the field of the same name and has been moved from, so the form must take
// this->context. The field is declared before the form, which makes it ready in time.
Win32SettingsDialog::Win32SettingsDialog(Context context, MessageBoxes& boxes, HWND owner)
    : context(std::move(context)),
      boxes(boxes),
      form(this->context.form),
      frame("Settings", 9210, 3960, owner, [this](UINT message, WPARAM wParam, LPARAM lParam) {
          return OnMessage(message, wParam, lParam);
      }) {
    // The object then stays without controls, and the pictures stay null, which the destructor
    // allows for.
    if (!frame.Created()) {
        return;
    }
    BuildControls();
    LoadControls();
}

// A static control does not destroy the icon it was given, so the handles made in BuildControls
// are freed here.
Win32SettingsDialog::~Win32SettingsDialog() {
    for (HICON picture : pictures) {
        if (picture != nullptr) {
            DestroyIcon(picture);
        }
    }
}

void Win32SettingsDialog::BuildControls() {
    // Controls are made in tab order; a group box is only drawn, the controls inside
    // it belong to the dialog.
    const auto group = [this](const char* caption, const Twips& where) {
        frame.Add(WC_BUTTONW, 0, caption, BS_GROUPBOX, where);
    };
    // The width runs to 120 twips before the frame's right edge: a box at 120 gets 4455 - 120 -
    // 120 = 4215, and the one at 1920 gets 2415.
    const auto check = [this](const CheckRow& row) {
        frame.Add(WC_BUTTONW, row.id, row.caption, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
                  Inside(*row.frame, row.left, row.top, row.frame->width - row.left - 120,
                         kControlHeight));
    };

    group("Startup", kStartupFrame);
    group("Functionality", kFunctionalityFrame);
    group("Word's priority database ", kDatabaseFrame);
    group("Default Type Mode", kModeFrame);
    group("Main Window Transparency", kTransparencyFrame);
    for (const CheckRow& row : kCheckRows) {
        // The mode frame's box waits for the second pass, so that Tab reaches it after the mode
        // buttons.
        if (row.frame != &kModeFrame) {
            check(row);
        }
    }

    frame.Add(WC_BUTTONW, kBtnDefaultPrio, "Set to default", kButton,
              Inside(kDatabaseFrame, 120, 360, 1335, kButtonHeight));
    frame.Add(WC_BUTTONW, kBtnLearnPrio, "Teach Numquill your words", kButton,
              Inside(kDatabaseFrame, 1515, 360, 2175, kButtonHeight));
    frame.Add(WC_BUTTONW, kBtnWords, "Words", kButton,
              Inside(kDatabaseFrame, 3750, 360, 585, kButtonHeight));

    for (int mode = 0; mode < SettingsForm::kModeCount; ++mode) {
        const auto index = static_cast<std::size_t>(mode);
        const ModeRow& row = kModeRows[index];
        // Just the first button has WS_GROUP and WS_TABSTOP. That makes the mode buttons one
        // group, in which ticking one clears the others and the arrow keys move. The check box
        // made next has WS_GROUP too and ends the group.
        frame.Add(WC_BUTTONW, kOpTypeMode0 + mode, kTypeModeLooks[index].name,
                  BS_AUTORADIOBUTTON | (mode == 0 ? WS_GROUP | WS_TABSTOP : 0),
                  Inside(kModeFrame, 480, row.optionTop, 1920 - 480, kControlHeight));
    }
    for (const CheckRow& row : kCheckRows) {
        if (row.frame == &kModeFrame) {
            check(row);
        }
    }
    for (int mode = 0; mode < SettingsForm::kModeCount; ++mode) {
        const auto index = static_cast<std::size_t>(mode);
        HWND image = frame.Add(WC_STATICW, kModeImage0 + mode, "", SS_ICON | SS_CENTERIMAGE,
                               Inside(kModeFrame, 120, kModeRows[index].imageTop, 240, 240));
        // The look is used without a test, so FindModeLook must know every mode from 0 to
        // kModeCount - 1.
        pictures[index] = KeyPainter::MakeTrayIcon(*FindModeLook(mode), frame.Px(240));
        SendMessageW(image, STM_SETICON, reinterpret_cast<WPARAM>(pictures[index]), 0);
    }

    frame.Add(WC_STATICW, 0, "Transparent", SS_LEFT,
              Inside(kTransparencyFrame, 120, 360, 945, kControlHeight));
    HWND slider =
        frame.Add(TRACKBAR_CLASSW, kSlider1, "", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP | WS_GROUP,
                  Inside(kTransparencyFrame, 1080, 360, 2535, kControlHeight));
    // The range has to be set before LoadControls sets the position, because a trackbar keeps its
    // position within its range. The first call passes FALSE so that the bar is redrawn once, by
    // the second.
    SendMessageW(slider, TBM_SETRANGEMIN, FALSE, SettingsForm::kMinAlpha);
    SendMessageW(slider, TBM_SETRANGEMAX, TRUE, SettingsForm::kMaxAlpha);
    SendMessageW(slider, TBM_SETLINESIZE, 0, SettingsForm::kAlphaStep);
    SendMessageW(slider, TBM_SETPAGESIZE, 0, SettingsForm::kAlphaStep);
    frame.Add(WC_STATICW, 0, "Opaque", SS_LEFT,
              Inside(kTransparencyFrame, 3720, 360, 675, kControlHeight));

    frame.Add(WC_BUTTONW, kOkBtn, "OK", kButton, {5040, 3480, 1095, kButtonHeight});
    frame.Add(WC_BUTTONW, kCancelBtn, "Cancel", kButton, {6360, 3480, 1095, kButtonHeight});
    frame.Add(WC_BUTTONW, kHelpBtn, "Help", kButton, {7680, 3480, 1095, kButtonHeight});
}

void Win32SettingsDialog::LoadControls() {
    onLoad = true;
    const SettingsControls controls = SettingsForm::ControlsFor(context.form.settings);
    SendMessageW(frame.Control(kSlider1), TBM_SETPOS, TRUE, controls.slider);
    // Every button is set, ticked or not, so a tickedMode outside the range leaves none ticked.
    for (int mode = 0; mode < SettingsForm::kModeCount; ++mode) {
        CheckDlgButton(frame.Handle(), kOpTypeMode0 + mode,
                       mode == controls.tickedMode ? BST_CHECKED : BST_UNCHECKED);
    }
    for (const CheckRow& row : kCheckRows) {
        CheckDlgButton(frame.Handle(), row.id,
                       controls.*row.control != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    // Reads the controls back, so it must follow the loops that fill them.
    UpdateModeButtons();
    onLoad = false;
}

// tickedMode stays -1 when no mode button is ticked. Greyed buttons keep their tick, so a mode is
// still reported while "Save last used mode" has them disabled.
SettingsControls Win32SettingsDialog::ReadControls() const {
    SettingsControls controls;
    controls.slider = static_cast<int>(SendMessageW(frame.Control(kSlider1), TBM_GETPOS, 0, 0));
    controls.tickedMode = -1;
    for (int mode = 0; mode < SettingsForm::kModeCount; ++mode) {
        if (IsDlgButtonChecked(frame.Handle(), kOpTypeMode0 + mode) == BST_CHECKED) {
            controls.tickedMode = mode;
            break;
        }
    }
    for (const CheckRow& row : kCheckRows) {
        controls.*row.control = IsDlgButtonChecked(frame.Handle(), row.id) == BST_CHECKED ? 1 : 0;
    }
    return controls;
}

void Win32SettingsDialog::UpdateModeButtons() {
    // The pictures stay as they are; only the buttons grey.
    const bool enabled = SettingsForm::ModeButtonsEnabled(ReadControls());
    for (int mode = 0; mode < SettingsForm::kModeCount; ++mode) {
        EnableWindow(frame.Control(kOpTypeMode0 + mode), enabled ? TRUE : FALSE);
    }
}

void Win32SettingsDialog::Show() {
    if (!shownBefore) {
        frame.CentreOnScreen();
        shownBefore = true;
    }
    frame.Show();
}

std::optional<LRESULT> Win32SettingsDialog::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_COMMAND:
            // BN_CLICKED is 0, which is also the code that comes with Enter and Esc, so those pass
            // this test and end in OnCommand's default case.
            if (HIWORD(wParam) == BN_CLICKED) {
                OnCommand(LOWORD(wParam));
            }
            return 0;
        // The position is asked from the slider because WM_HSCROLL carries it just for thumb
        // drags, not for the arrow and page keys.
        case WM_HSCROLL:
            form.SliderMoved(
                static_cast<int>(SendMessageW(frame.Control(kSlider1), TBM_GETPOS, 0, 0)), onLoad);
            return 0;
        case WM_CLOSE:
            // Nothing is applied or stored; the owner destroys the dialog.
            if (context.closeRequested) {
                context.closeRequested();
            }
            return 0;
        default:
            return std::nullopt;
    }
}

// The other check boxes have no case here, since a click on them matters first when OK reads them.
void Win32SettingsDialog::OnCommand(int id) {
    switch (id) {
        case kSaveLastChk:
            UpdateModeButtons();
            break;
        case kOkBtn:
            OnOk();
            break;
        case kCancelBtn:
            Hide();
            break;
        case kHelpBtn:
            if (context.showHelp) {
                context.showHelp(true);
            }
            break;
        case kBtnDefaultPrio:
            PressExtra(SettingsForm::Extra::SetToDefault);
            break;
        case kBtnLearnPrio:
            PressExtra(SettingsForm::Extra::Teach);
            break;
        case kBtnWords:
            PressExtra(SettingsForm::Extra::Words);
            break;
        default:
            break;  // Enter and Esc (IDOK, IDCANCEL) press no button
    }
}

void Win32SettingsDialog::ShowErrors(const std::vector<std::string>& errors) {
    for (const std::string& error : errors) {
        boxes.Show(ProgramFront::BoxKind::Error, "Numquill", error);
    }
}

void Win32SettingsDialog::OnOk() {
    // Errors are shown before the dialog hides. When the form says not to hide, the dialog stays
    // open with the user's entries.
    const SettingsForm::Outcome outcome = form.Ok(ReadControls());
    ShowErrors(outcome.errors);
    if (outcome.hide) {
        Hide();
    }
}

// The form runs the chosen action and calls back for the question, the result box and the wait
// cursor. The last callback refers to a local variable here, so it may be used during this call
// but not kept.
void Win32SettingsDialog::PressExtra(SettingsForm::Extra extra) {
    HCURSOR before = nullptr;
    SettingsForm::PressExtra(
        extra, {context.restoreDefaultPriorities, context.showLearning, context.showWords},
        {[this](const std::string& title, const std::string& question, YesEffect yes) {
             return boxes.AskYesNo(title, question, yes);
         },
         [this](bool error, const std::string& text) {
             boxes.Show(error ? ProgramFront::BoxKind::Error : ProgramFront::BoxKind::Information,
                        "Numquill", text);
         },
         [&before](bool busy) {
             if (busy) {
                 // SetCursor returns the cursor it replaces, which is what gets put back. The busy
                 // calls must therefore come in pairs: a second "true" would save the wait cursor
                 // itself.
                 before = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
             } else {
                 SetCursor(before);
             }
         }});
}

}  // namespace nq::win32
