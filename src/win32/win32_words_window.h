#pragma once

#include "platform/win32/win32_api.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "dictionary/dictionary.h"
#include "dictionary/user_words.h"
#include "shell/words_rows.h"
#include "win32/dialog_frame.h"
#include "win32/message_boxes.h"

namespace nq::win32 {

// The Words window on Win32: the dictionary as a searchable list (word, keys,
// priority, factory priority, state), and the user's words changed from it: forget an
// added word, put a factory word back to its factory priority, block and unblock a
// factory word, add a word, export what the user changed to a words file and import
// one. What each action may do lives in UserWords; this window only draws it. The
// list is virtual: it keeps the row ids of a search and reads the rows it shows.
class Win32WordsWindow {
  public:
    static constexpr int kSearchDelayMs = 200;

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

    // Runs the search in the field now (the field waits kSearchDelayMs otherwise).
    void SearchNow();
    int RowCount() const { return rows.Count(); }
    std::optional<FoundWord> EntryAt(int row) const { return rows.EntryAt(row); }
    void SelectRow(int row);
    std::string Status() const;

  private:
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void BuildControls();
    void OnCommand(int id, int code);
    void OnListNotice(const NMHDR& notice);
    void UpdateButtons();
    int SelectedRow() const;
    std::optional<FoundWord> Selected() const;
    void Act(const std::function<std::string(UserWords&, std::int64_t)>& action);
    void ShowAfterChange(std::optional<std::int64_t> rowid, const std::string& message);
    void ShowRows();
    void AddTyped();
    void Export();
    void Import();
    void SetStatus(const std::string& message);
    std::wstring Text(int id) const;

    Dictionary& dictionary;
    UserWords userWords;
    std::function<void()> resetPrediction;
    MessageBoxes& boxes;
    std::function<void()> closed;
    FileChooser chooseFile;
    DialogFrame frame;
    WordsRows rows;
    std::wstring cellText;  // what the list shows of the cell it asked for last
};

// The system's file dialog for a words file.
std::filesystem::path ChooseWordsFile(HWND owner, bool save);

}  // namespace nq::win32
