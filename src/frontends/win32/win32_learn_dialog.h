#pragma once

#include "platform/win32/win32_api.h"

#include <filesystem>
#include <functional>
#include <string>

#include "frontends/win32/dialog_frame.h"
#include "frontends/win32/message_boxes.h"
#include "shell/learn_session.h"

namespace nq::win32 {

// The learning dialog on Win32: the user pastes a piece of everyday text, or names a
// text file, and the dictionary learns how often each word is used. A run is one
// transaction and goes in steps with the message loop running between them, so that
// keys are typed and windows repainted; cut short, it writes nothing. The run's rules
// are the LearnSession's; this dialog draws it.
class Win32LearnDialog : private LearnFront {
  public:
    enum Id : int {
        kTxtLearn = 201,
        kFilesLocation,
        kBrowseBtn,
        kOpAdd,
        kOpNew,
        kPB,
        kBtnLearn,
        kBtnClose,
        kSummary,
        kBtnUndo,
    };

    // The file chooser: a text file's path, or an empty path when none was chosen.
    using FileChooser =
        std::function<std::filesystem::path(HWND owner, const std::filesystem::path& folder)>;

    // `closed` runs when the dialog closed itself (its Close button or close box): the
    // owner destroys it later (it runs inside the dialog's own message).
    Win32LearnDialog(Dictionary& dictionary, std::function<void()> resetPrediction,
                     MessageBoxes& boxes, HWND owner, std::function<void()> closed);
    ~Win32LearnDialog() override;
    Win32LearnDialog(const Win32LearnDialog&) = delete;
    Win32LearnDialog& operator=(const Win32LearnDialog&) = delete;

    void SetFileChooser(FileChooser chooser) { chooseTextFile = std::move(chooser); }

    void Show();
    bool IsVisible() const { return frame.IsVisible(); }
    HWND Handle() const { return frame.Handle(); }
    DialogFrame& Frame() { return frame; }

    // Closes the dialog for good; a run under way is abandoned first (nothing of it is
    // written) and the dialog closes when it has ended.
    void CloseForGood();
    bool IsLearning() const { return running; }

    // The learning run of the "Learn text" button.
    void Learn();
    // "Undo last learning", after a question.
    void UndoLastRun();
    // The line under the bar: what the last run or undo did.
    std::string Summary() const;

  private:
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void BuildControls();
    void UpdateButtons();
    void Browse();
    std::wstring Text(int id) const;

    // What the run asks of the dialog.
    bool AskYesNo(const std::string& question, YesEffect yes) override;
    void Fail(const std::string& text) override;
    void Progress(std::uintmax_t value, std::uintmax_t maximum) override;
    bool KeepAlive() override;
    void Busy(bool busy) override;

    LearnSession session;
    MessageBoxes& boxes;
    HCURSOR cursorBefore = nullptr;
    std::function<void()> closed;
    FileChooser chooseTextFile;
    DialogFrame frame;
    bool running = false;
    bool abandon = false;
};

// The system's open-file dialog for a text file to learn, starting in `folder`.
std::filesystem::path ChooseTextFile(HWND owner, const std::filesystem::path& folder);

}  // namespace nq::win32
