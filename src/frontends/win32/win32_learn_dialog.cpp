/*
 * Runs the dialog that feeds a pasted text or a named text file to a dictionary learning session,
 * and undoes the last run. The frame passes window messages to OnMessage, which calls the method
 * for the button pressed. Learn gathers the input and hands this object to the session, which
 * calls back for questions, errors, progress and the chance to handle messages. Because KeepAlive
 * dispatches messages while Learn is still on the stack, other methods can be entered during a
 * run. The flag running blocks a second run or an undo then, and abandon carries a request to stop
 * and close until Learn can act on it.
 */
#include "frontends/win32/win32_learn_dialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "platform/win32/win32_text.h"
#include "shell/learn_form.h"

namespace nq::win32 {

namespace {

// The progress bar's range is 16 bits wide on old systems: it counts in parts of this.
constexpr int kProgressSteps = 10000;

std::filesystem::path UserProfileFolder() {
    std::array<wchar_t, MAX_PATH> buffer{};
    const DWORD length =
        GetEnvironmentVariableW(L"USERPROFILE", buffer.data(), static_cast<DWORD>(buffer.size()));
    // The call returns 0 on failure and the size needed when the buffer is too small, so only a
    // length below the buffer size means a complete path. Otherwise the empty path leaves the
    // starting folder to the system.
    return length > 0 && length < buffer.size() ? std::filesystem::path(buffer.data())
                                                : std::filesystem::path();
}

}  // namespace

std::filesystem::path ChooseTextFile(HWND owner, const std::filesystem::path& folder) {
    // Must start zeroed: the system dialog reads this buffer as the initial file name before
    // writing the choice into it.
    std::array<wchar_t, 700> file{};
    std::array<wchar_t, 260> title{};
    const std::wstring initial = folder.wstring();
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    // Pairs of label and pattern, ended by an empty string: the literal's own terminator supplies
    // the second null.
    request.lpstrFilter = L"Text Files (*.TXT)\0*.TXT\0";
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.lpstrFileTitle = title.data();
    request.nMaxFileTitle = static_cast<DWORD>(title.size());
    request.lpstrInitialDir = initial.empty() ? nullptr : initial.c_str();
    request.lpstrTitle = L"Choose A Text File to Learn";
    request.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES;
    if (!GetOpenFileNameW(&request)) {
        // Cancelling and failing look the same to the caller.
        return {};
    }
    return std::filesystem::path(file.data());
}

Win32LearnDialog::Win32LearnDialog(Dictionary& dictionary, std::function<void()> resetPrediction,
                                   MessageBoxes& boxes, HWND owner, std::function<void()> closed)
    : session(dictionary, std::move(resetPrediction)),
      boxes(boxes),
      closed(std::move(closed)),
      chooseTextFile(&ChooseTextFile),
      frame("Show me your world...", 8760, 6390, owner,
            [this](UINT message, WPARAM wParam, LPARAM lParam) {
                return OnMessage(message, wParam, lParam);
            }) {
    if (frame.Created()) {
        BuildControls();
        frame.CentreOnScreen();
    }
}

Win32LearnDialog::~Win32LearnDialog() = default;

void Win32LearnDialog::BuildControls() {
    frame.Add(WC_STATICW, 0,
              "Put in the following text box a piece of text that represents your daily use",
              SS_LEFTNOWORDWRAP, {120, 120, 8535, 255});
    frame.Add(WC_EDITW, kTxtLearn, "",
              WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_TABSTOP |
                  WS_GROUP,
              {120, 360, 8535, 3255});
    // A pasted text may be long: the box takes what memory allows.
    SendMessageW(frame.Control(kTxtLearn), EM_SETLIMITTEXT, 0, 0);
    frame.Add(WC_STATICW, 0, "or Choose a TEXT files for automatic learn", SS_LEFTNOWORDWRAP,
              {120, 3720, 3975, 255});
    frame.Add(WC_EDITW, kFilesLocation, "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
              {120, 3960, 7575, 405});
    frame.Add(WC_BUTTONW, kBrowseBtn, "Browse", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
              {7800, 3960, 855, 375});
    frame.Add(WC_BUTTONW, kOpAdd, "Add to the current priorities database",
              BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, {120, 4560, 3975, 255});
    // Without WS_GROUP this button stays in the group begun by the one above, so checking either
    // clears the other. The bar's WS_GROUP ends the group.
    frame.Add(WC_BUTTONW, kOpNew, "Start a new priorities database", BS_AUTORADIOBUTTON,
              {4200, 4560, 3855, 255});
    CheckDlgButton(frame.Handle(), kOpAdd, BST_CHECKED);
    HWND bar = frame.Add(PROGRESS_CLASSW, kPB, "", WS_GROUP, {120, 5040, 8535, 300});
    SendMessageW(bar, PBM_SETRANGE32, 0, kProgressSteps);
    frame.Add(WC_STATICW, kSummary, "", SS_LEFTNOWORDWRAP, {120, 5400, 8535, 255});
    frame.Add(WC_BUTTONW, kBtnLearn, "Learn text", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
              {2400, 5880, 1215, 375});
    frame.Add(WC_BUTTONW, kBtnClose, "Close", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
              {5160, 5880, 1215, 375});
    frame.Add(WC_BUTTONW, kBtnUndo, "Undo last learning", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
              {6840, 5880, 1815, 375});
    // Comes last, since it reads both edit boxes and sets four buttons that must exist by now.
    UpdateButtons();
}

std::wstring Win32LearnDialog::Text(int id) const {
    HWND control = frame.Control(id);
    // One extra character leaves room for the terminator, which GetWindowTextW counts in its
    // limit. For "cat" the buffer holds 4, the call returns 3, and the resize drops the
    // terminator.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Derives the button states from the two edit boxes and the run. While a run is under way the
// session is not asked about undo at all, because the && stops at running.
void Win32LearnDialog::UpdateButtons() {
    const LearnButtons buttons =
        LearnFormButtons(GetWindowTextLengthW(frame.Control(kTxtLearn)) > 0,
                         GetWindowTextLengthW(frame.Control(kFilesLocation)) > 0, running,
                         !running && session.UndoAvailable());
    EnableWindow(frame.Control(kBtnLearn), buttons.learn ? TRUE : FALSE);
    EnableWindow(frame.Control(kBtnUndo), buttons.undo ? TRUE : FALSE);
    EnableWindow(frame.Control(kBrowseBtn), buttons.browse ? TRUE : FALSE);
    EnableWindow(frame.Control(kBtnClose), buttons.close ? TRUE : FALSE);
}

void Win32LearnDialog::Show() {
    frame.Show();
}

std::optional<LRESULT> Win32LearnDialog::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case kTxtLearn:
                case kFilesLocation:
                    if (HIWORD(wParam) == EN_CHANGE) {
                        UpdateButtons();
                    }
                    break;
                case kBrowseBtn:
                    Browse();
                    break;
                case kBtnLearn:
                    Learn();
                    break;
                case kBtnClose:
                    CloseForGood();
                    break;
                case kBtnUndo:
                    UndoLastRun();
                    break;
                default:
                    break;  // Enter and Esc (IDOK, IDCANCEL) press no button
            }
            return 0;
        case WM_CLOSE:
            CloseForGood();
            // Handled here, so the default action, destroying the window, does not happen; the
            // dialog is only hidden.
            return 0;
        default:
            return std::nullopt;
    }
}

void Win32LearnDialog::Browse() {
    const std::filesystem::path chosen = chooseTextFile
                                             ? chooseTextFile(frame.Handle(), UserProfileFolder())
                                             : std::filesystem::path();
    // A cancelled choice keeps whatever file name was already in the box.
    if (!chosen.empty()) {
        SetWindowTextW(frame.Control(kFilesLocation), chosen.wstring().c_str());
        UpdateButtons();
    }
}

// During a run this only raises abandon. Learn calls it again once the session has returned, and
// that second call hides the window and tells the owner.
void Win32LearnDialog::CloseForGood() {
    if (running) {
        abandon = true;  // the run ends at its next step, then the dialog closes
        return;
    }
    frame.Hide();
    if (closed) {
        closed();
    }
}

bool Win32LearnDialog::KeepAlive() {
    MSG message;
    // The null window takes messages for every window of this thread, so the rest of the program's
    // windows on it keep responding too.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program is ending: the run stops, and the loop above sees the quit.
            PostQuitMessage(static_cast<int>(message.wParam));
            abandon = true;
            // Without leaving here, the loop would keep fetching the quit message it has just
            // posted again.
            break;
        }
        if (!frame.HandleDialogKeys(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return !abandon;
}

void Win32LearnDialog::Progress(std::uintmax_t value, std::uintmax_t maximum) {
    // Multiplies before dividing, as whole-number division would lose the fraction: 3 of 4 gives
    // 7500. A value past the maximum is cut to it, and a maximum of 0 shows a full bar.
    const std::uintmax_t part =
        maximum == 0 ? kProgressSteps
                     : std::min<std::uintmax_t>(value, maximum) * kProgressSteps / maximum;
    SendMessageW(frame.Control(kPB), PBM_SETPOS, static_cast<WPARAM>(part), 0);
}

void Win32LearnDialog::Fail(const std::string& text) {
    // It may end a long run the user has long stopped watching.
    boxes.Show(ProgramFront::BoxKind::Error, "Numquill", text, BoxOrigin::Unasked);
}

bool Win32LearnDialog::AskYesNo(const std::string& question, YesEffect yes) {
    return boxes.AskYesNo("Numquill", question, yes);
}

void Win32LearnDialog::Busy(bool busy) {
    if (busy) {
        // Keeps the cursor that was showing, for the matching call with false to put back.
        cursorBefore = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
    } else {
        SetCursor(cursorBefore);
    }
}

void Win32LearnDialog::Learn() {
    if (running) {
        return;
    }
    // The input is copied before the run, so typing in the boxes meanwhile does not change what is
    // learned.
    const LearnSession::Request request{Narrow(Text(kTxtLearn)), Narrow(Text(kFilesLocation)),
                                        IsDlgButtonChecked(frame.Handle(), kOpNew) == BST_CHECKED};
    running = true;
    abandon = false;
    SetWindowTextW(frame.Control(kSummary), L"");
    UpdateButtons();
    const auto outcome = session.Run(request, *this);
    // A declined run leaves the user's text as it was.
    if (outcome != LearnSession::Outcome::Declined) {
        SetWindowTextW(frame.Control(kTxtLearn),
                       Widen(LearnSession::TextAfterRun(request.text)).c_str());
    }
    if (outcome == LearnSession::Outcome::Finished) {
        SetWindowTextW(frame.Control(kSummary), Widen(session.Summary()).c_str());
    }
    running = false;
    // Needs running to be false already. It also picks up the replaced text, since a multiline
    // edit box sends no EN_CHANGE for SetWindowTextW.
    UpdateButtons();
    // Carries out a close put off during the run. With running now false, CloseForGood takes its
    // closing path.
    if (abandon) {
        abandon = false;
        CloseForGood();
    }
}

std::string Win32LearnDialog::Summary() const {
    return Narrow(Text(kSummary));
}

void Win32LearnDialog::UndoLastRun() {
    if (running) {
        return;
    }
    // An empty result means there is nothing to report, so the earlier summary stays.
    if (const std::string undone = session.Undo(*this); !undone.empty()) {
        SetWindowTextW(frame.Control(kSummary), Widen(undone).c_str());
    }
    UpdateButtons();
}

}  // namespace nq::win32
