#pragma once

#include "platform/win32/win32_api.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "frontends/win32/dialog_frame.h"
#include "frontends/win32/message_boxes.h"
#include "shell/words_form.h"

namespace nq::win32 {

// The Words window on Win32: draws the WordsForm (the search, the rows, the buttons,
// the count and status lines) and forwards what the user does to it. The list is
// virtual: it asks for the cells it shows.
class Win32WordsWindow {
  public:
    enum Id : int {
        kSearchEdit = 301,
        kFilterBox,
        kWordsList,
        kForgetBtn,
        kRestoreBtn,
        kBlockBtn,
        kUnblockBtn,
        kCountLabel,
        kStatusLabel,
        kNewWordEdit,
        kAddBtn,
        kExportBtn,
        kImportBtn,
        kCloseBtn,
    };

    // The file chooser: a path, or an empty path when none was chosen; `save` asks for
    // a file to write.
    using FileChooser = std::function<std::filesystem::path(HWND owner, bool save)>;

    // `closed` runs when the window closed itself: the owner destroys it later.
    Win32WordsWindow(Dictionary& dictionary, std::function<void()> resetPrediction,
                     MessageBoxes& boxes, HWND owner, std::function<void()> closed);
    ~Win32WordsWindow();
    Win32WordsWindow(const Win32WordsWindow&) = delete;
    Win32WordsWindow& operator=(const Win32WordsWindow&) = delete;

    void SetFileChooser(FileChooser chooser) { chooseFile = std::move(chooser); }
    void Show() { frame.Show(); }
    void Close();
    bool IsVisible() const { return frame.IsVisible(); }
    HWND Handle() const { return frame.Handle(); }
    DialogFrame& Frame() { return frame; }

    // Runs the search in the field now (the field waits a moment otherwise).
    void SearchNow();
    const WordsForm& Form() const { return form; }
    int RowCount() const { return form.RowCount(); }
    std::optional<FoundWord> EntryAt(int row) const { return form.EntryAt(row); }
    // The user selects a row in the list.
    void SelectRow(int row);
    std::string Status() const;

  private:
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void BuildControls();
    void OnCommand(int id, int code);
    void OnListNotice(const NMHDR& notice);
    void OnAction(WordsForm::Action action);
    // Shows what the form holds; `rowsChanged` has the list read its rows again.
    void Draw(bool rowsChanged);
    void DrawSelection();
    std::wstring Text(int id) const;
    void SetText(int id, const std::string& text);

    WordsForm form;
    MessageBoxes& boxes;
    std::function<void()> closed;
    FileChooser chooseFile;
    DialogFrame frame;
    bool drawing = false;   // notices of controls set by Draw are not the user's doing
    std::wstring cellText;  // what the list shows of the cell it asked for last
};

// The system's file dialog for a words file.
std::filesystem::path ChooseWordsFile(HWND owner, bool save);

}  // namespace nq::win32
