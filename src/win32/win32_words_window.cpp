/*
 * Shows the dictionary as a searchable list and carries out the user's changes to it. A search
 * fills rows, and the list then asks for the text of each cell it draws through OnListNotice.
 * Changes go through userWords, or straight to the dictionary for an import, and end in
 * ShowAfterChange, which refreshes rows, selects a fitting row and writes the status line. The
 * search field, the filter box and the status label hold their own state, which is read back from
 * the controls when needed.
 */
#include "win32/win32_words_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "dictionary/word_state.h"
#include "dictionary/words_export.h"
#include "dictionary/words_import.h"
#include "platform/win32/win32_text.h"

namespace nq::win32 {

namespace {

// Setting a timer again with the same id on the same window replaces it, which is what makes the
// search field wait for a pause.
constexpr UINT_PTR kSearchTimer = 1;

struct FilterItem {
    const char* caption;
    WordFilter filter;
};

// The position in this table is also the position in the filter box: SearchNow uses the box's
// index here directly. All words must stay first, because BuildControls and AddTyped select entry
// 0 for it.
constexpr std::array<FilterItem, 5> kFilters{{
    {"All words", WordFilter::kAll},
    {"Your words (added, changed or blocked)", WordFilter::kYours},
    {"Added", WordFilter::kAdded},
    {"Changed priority", WordFilter::kChanged},
    {"Blocked", WordFilter::kBlocked},
}};

struct ColumnItem {
    const char* caption;
    int widthTwips;
    bool number;
};

// The order must match the cases on iSubItem in OnListNotice. The widths add up to 9000, which
// leaves 360 of the list's 9360 free beside the columns.
constexpr std::array<ColumnItem, 5> kColumns{{
    {"Word", 3000, false},
    {"Keys", 1800, false},
    {"Priority", 1050, true},
    {"Factory", 1050, true},
    {"State", 2100, false},
}};

// Only 1 takes the singular: 0 gives "0 words".
std::string Words(std::int64_t count) {
    return WithThousands(count) + (count == 1 ? " word" : " words");
}

// WS_GROUP on each button makes it a group of its own, so dialog keyboard handling moves between
// buttons with Tab and not with the arrow keys.
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;

}  // namespace

// An empty path means that no file was chosen: the system dialog returns FALSE when cancelled and
// also when it fails, for example on a path that does not fit the buffer. The buffer starts
// zeroed, so opening begins without a suggested name.
std::filesystem::path ChooseWordsFile(HWND owner, bool save) {
    std::array<wchar_t, 700> file{};
    if (save) {
        lstrcpynW(file.data(), L"numquill-words.tsv", static_cast<int>(file.size()));
    }
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    // Pairs of caption and pattern, each ended by a null character. The list ends with an empty
    // string, for which the literal's own terminator serves.
    request.lpstrFilter = L"Words files (*.tsv, *.txt)\0*.tsv;*.txt\0All files (*.*)\0*.*\0";
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    // Added when the user types a name without an extension.
    request.lpstrDefExt = L"tsv";
    request.lpstrTitle = save ? L"Export your words" : L"Import words";
    request.Flags = OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES |
                    (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
    return chosen ? std::filesystem::path(file.data()) : std::filesystem::path();
}

// userWords is declared before resetPrediction, so it is handed the callback before the parameter
// is moved from; swapping the two members would give it a moved-from function. The controls are
// built in the body, when rows exists, because their notices lead to code that reads it. Without a
// frame the body does nothing.
Win32WordsWindow::Win32WordsWindow(Dictionary& dictionary, std::function<void()> resetPrediction,
                                   MessageBoxes& boxes, HWND owner, std::function<void()> closed)
    : dictionary(dictionary),
      userWords(dictionary, resetPrediction),
      resetPrediction(std::move(resetPrediction)),
      boxes(boxes),
      closed(std::move(closed)),
      chooseFile(&ChooseWordsFile),
      frame("Words", 9600, 7500, owner,
            [this](UINT message, WPARAM wParam, LPARAM lParam) {
                return OnMessage(message, wParam, lParam);
            }),
      rows(dictionary) {
    if (frame.Created()) {
        BuildControls();
        frame.CentreOnScreen();
        SearchNow();
    }
}

// This runs before the members are destroyed, so the frame's handle can still be used to stop a
// waiting search.
Win32WordsWindow::~Win32WordsWindow() {
    if (frame.Created()) {
        KillTimer(frame.Handle(), kSearchTimer);
    }
}

void Win32WordsWindow::BuildControls() {
    frame.Add(WC_EDITW, kSearchEdit, "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
              {120, 120, 6600, 345});
    // TRUE keeps the hint visible while the empty field has the focus.
    SendMessageW(frame.Control(kSearchEdit), EM_SETCUEBANNER, TRUE,
                 reinterpret_cast<LPARAM>(L"Search a word, or its keys (such as 4669)"));
    // For a drop-down list the height given at creation includes the opened list, hence 2400 for a
    // box that looks one line high.
    HWND filters =
        frame.Add(WC_COMBOBOXW, kFilterBox, "",
                  CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, {6840, 120, 2640, 2400});
    for (const FilterItem& item : kFilters) {
        SendMessageW(filters, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Widen(item.caption).c_str()));
    }
    // Selecting by message sends no CBN_SELCHANGE, so no search starts here; the constructor runs
    // the first one afterwards.
    SendMessageW(filters, CB_SETCURSEL, 0, 0);

    // LVS_OWNERDATA makes the list store no text and ask for it by notice. One row at a time can
    // be selected, since the actions take a single word, and the selection stays visible when the
    // focus moves to a button.
    HWND list = frame.Add(WC_LISTVIEWW, kWordsList, "",
                          WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                              LVS_SHOWSELALWAYS | WS_TABSTOP | WS_GROUP,
                          {120, 540, 9360, 5340});
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const std::wstring caption = Widen(kColumns[i].caption);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = kColumns[i].number ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = frame.Px(kColumns[i].widthTwips);
        // The structure wants a writable pointer, but inserting a column only reads the text. The
        // local caption keeps it alive during the call.
        column.pszText = const_cast<wchar_t*>(caption.c_str());
        ListView_InsertColumn(list, static_cast<int>(i), &column);
    }

    frame.Add(WC_BUTTONW, kForgetBtn, "Forget", kButton, {120, 6000, 1200, 375});
    frame.Add(WC_BUTTONW, kRestoreBtn, "Factory priority", kButton, {1380, 6000, 1560, 375});
    frame.Add(WC_BUTTONW, kBlockBtn, "Block", kButton, {3000, 6000, 1000, 375});
    frame.Add(WC_BUTTONW, kUnblockBtn, "Unblock", kButton, {4060, 6000, 1000, 375});
    frame.Add(WC_STATICW, kCountLabel, "", SS_RIGHT, {6600, 6060, 2880, 255});
    frame.Add(WC_STATICW, kStatusLabel, "", SS_LEFT, {120, 6450, 9360, 450});
    frame.Add(WC_EDITW, kNewWordEdit, "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
              {120, 7020, 3600, 345});
    SendMessageW(frame.Control(kNewWordEdit), EM_SETCUEBANNER, TRUE,
                 reinterpret_cast<LPARAM>(L"New word"));
    frame.Add(WC_BUTTONW, kAddBtn, "Add", kButton, {3780, 7005, 900, 375});
    frame.Add(WC_BUTTONW, kExportBtn, "Export...", kButton, {5400, 7005, 1260, 375});
    frame.Add(WC_BUTTONW, kImportBtn, "Import...", kButton, {6780, 7005, 1260, 375});
    frame.Add(WC_BUTTONW, kCloseBtn, "Close", kButton, {8220, 7005, 1260, 375});
}

// The reported length leaves out the terminator, so one character is added for it, and the copied
// count then cuts it off again. For "4669" the buffer holds 5 characters, 4 are copied and the
// result has 4; an empty control gives an empty string.
std::wstring Win32WordsWindow::Text(int id) const {
    HWND control = frame.Control(id);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// An empty optional means that the message was not handled here; a value is the result of one that
// was.
std::optional<LRESULT> Win32WordsWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY: {
            const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
            if (notice->idFrom != kWordsList) {
                return std::nullopt;
            }
            OnListNotice(*notice);
            return 0;
        }
        case WM_TIMER:
            if (wParam == kSearchTimer) {
                SearchNow();
                return 0;
            }
            return std::nullopt;
        // Handled here because the default treatment of WM_CLOSE would destroy the window, while
        // Close only hides it and tells the owner.
        case WM_CLOSE:
            Close();
            return 0;
        default:
            return std::nullopt;
    }
}

void Win32WordsWindow::OnCommand(int id, int code) {
    switch (id) {
        case kSearchEdit:
            if (code == EN_CHANGE) {
                // Each change starts the wait again, so typing "4669" with less than 200 ms
                // between the keys leads to one search, after the last key.
                SetTimer(frame.Handle(), kSearchTimer, kSearchDelayMs, nullptr);
            }
            break;
        case kFilterBox:
            if (code == CBN_SELCHANGE) {
                SearchNow();
            }
            break;
        case IDOK:
            // Enter: in the new word's box it adds the word, in the search box it searches.
            if (GetFocus() == frame.Control(kNewWordEdit)) {
                AddTyped();
            } else if (GetFocus() == frame.Control(kSearchEdit)) {
                SearchNow();
            }
            break;
        case kForgetBtn:
            Act([](UserWords& words, std::int64_t rowid) { return words.Forget(rowid); });
            break;
        case kRestoreBtn:
            Act([](UserWords& words, std::int64_t rowid) { return words.Restore(rowid); });
            break;
        case kBlockBtn:
            Act([](UserWords& words, std::int64_t rowid) { return words.Block(rowid); });
            break;
        case kUnblockBtn:
            Act([](UserWords& words, std::int64_t rowid) { return words.Unblock(rowid); });
            break;
        case kAddBtn:
            AddTyped();
            break;
        case kExportBtn:
            Export();
            break;
        case kImportBtn:
            Import();
            break;
        case kCloseBtn:
            Close();
            break;
        default:
            break;
    }
}

// Answers the list's questions for cell texts and follows changes of its selection.
void Win32WordsWindow::OnListNotice(const NMHDR& notice) {
    if (notice.code == LVN_GETDISPINFOW) {
        // For this code the header is the first member of the larger structure, which makes the
        // cast valid. It must be writable because the answer goes back through it.
        auto& info = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(notice));
        if ((info.item.mask & LVIF_TEXT) == 0 || info.item.cchTextMax <= 0) {
            return;
        }
        // Cleared first, so a row that has no entry is drawn blank and not with the text of the
        // cell before it.
        cellText.clear();
        if (const auto entry = EntryAt(info.item.iItem)) {
            switch (info.item.iSubItem) {
                case 0:
                    cellText = Widen(entry->word);
                    break;
                case 1:
                    cellText = Widen(entry->key);
                    break;
                case 2:
                    cellText = std::to_wstring(entry->priority);
                    break;
                case 3:
                    // A factory priority of 0 or less is shown as an empty cell, not as a number.
                    cellText = entry->defaultPri > 0 ? std::to_wstring(entry->defaultPri) : L"";
                    break;
                default:
                    cellText = Widen(StateName(StateOf(*entry)));
                    break;
            }
        }
        // Copies into the buffer that came with the notice and always ends it with a null: with
        // room for 260 characters, at most 259 of the text are shown.
        lstrcpynW(info.item.pszText, cellText.c_str(), info.item.cchTextMax);
    } else if (notice.code == LVN_ITEMCHANGED) {
        UpdateButtons();
    }
}

// The callback comes last, after the window is hidden, and may be empty.
void Win32WordsWindow::Close() {
    frame.Hide();
    if (closed) {
        closed();
    }
}

void Win32WordsWindow::SearchNow() {
    // Drops a waiting timer, so a search started by Enter or by the filter is not repeated a
    // moment later. It also stops the timer that led here, which would otherwise fire again and
    // again.
    KillTimer(frame.Handle(), kSearchTimer);
    const auto index = SendMessageW(frame.Control(kFilterBox), CB_GETCURSEL, 0, 0);
    // With nothing selected the box reports -1, which the clamp turns into 0, all words. An index
    // from 0 to 4 passes unchanged.
    const WordFilter filter =
        kFilters[static_cast<std::size_t>(std::clamp<LRESULT>(index, 0, kFilters.size() - 1))]
            .filter;
    try {
        rows.Search(Narrow(Text(kSearchEdit)), filter);
    } catch (const std::exception& e) {
        // The old rows no longer match the field and the filter, so an empty list is shown with
        // the error. UpdateButtons below leaves that error standing, as it writes only to an empty
        // status.
        rows.Clear();
        SetStatus(std::string("The words could not be listed. ") + e.what());
    }
    ShowRows();
    SelectRow(rows.Count() == 0 ? -1 : 0);
    // Needed although a change of selection also leads here by notice: in an empty list no row
    // changes, and the buttons would keep their old state.
    UpdateButtons();
}

void Win32WordsWindow::ShowRows() {
    HWND list = frame.Control(kWordsList);
    ListView_SetItemCountEx(list, rows.Count(), 0);
    // The new rows may be as many as the old ones but hold other words, so the whole list is drawn
    // again and asks for its texts anew.
    InvalidateRect(list, nullptr, TRUE);
    SetWindowTextW(frame.Control(kCountLabel), Widen(Words(rows.Count())).c_str());
}

// A row below 0 leaves nothing selected.
void Win32WordsWindow::SelectRow(int row) {
    HWND list = frame.Control(kWordsList);
    // Index -1 addresses all rows, so the old selection is cleared before the new one is set.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0) {
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, row, FALSE);
    }
}

int Win32WordsWindow::SelectedRow() const {
    // The search starts before the first row and gives -1 when no row is selected.
    return ListView_GetNextItem(frame.Control(kWordsList), -1, LVNI_SELECTED);
}

std::optional<FoundWord> Win32WordsWindow::Selected() const {
    return EntryAt(SelectedRow());
}

// The four buttons for a word follow what UserWords allows for the selected entry, or a default
// Allowed when there is none. Adding and importing need a dictionary that can be written;
// exporting only needs an open one.
void Win32WordsWindow::UpdateButtons() {
    const auto entry = Selected();
    const UserWords::Allowed allowed = entry ? userWords.ActionsFor(*entry) : UserWords::Allowed{};
    const auto enable = [this](int id, bool on) {
        EnableWindow(frame.Control(id), on ? TRUE : FALSE);
    };
    enable(kForgetBtn, allowed.forget);
    enable(kRestoreBtn, allowed.restore);
    enable(kBlockBtn, allowed.block);
    enable(kUnblockBtn, allowed.unblock);
    const bool writable = dictionary.IsOpen() && !dictionary.IsReadOnly();
    enable(kAddBtn, writable);
    enable(kNewWordEdit, writable);
    enable(kImportBtn, writable);
    enable(kExportBtn, dictionary.IsOpen());
    // Written only to an empty status, so it never replaces the result of an action or an error.
    if (!writable && Status().empty()) {
        SetStatus(
            "The dictionary is open read-only: its words can be seen and exported, not "
            "changed.");
    }
}

// The action runs while the arguments are evaluated, so the change is made before ShowAfterChange
// reads the rows again. The row id, not the position, is passed on, because the change may move
// the word in the list or remove it.
void Win32WordsWindow::Act(const std::function<std::string(UserWords&, std::int64_t)>& action) {
    const auto entry = Selected();
    if (!entry) {
        return;
    }
    ShowAfterChange(entry->rowid, action(userWords, entry->rowid));
}

// Without a row id, or when its word is no longer listed, the selection stays at the old position
// as far as the list reaches.
void Win32WordsWindow::ShowAfterChange(std::optional<std::int64_t> rowid,
                                       const std::string& message) {
    // Read before the rows are refreshed and the list gets its new count.
    const int oldRow = SelectedRow();
    try {
        rows.Refresh();
    } catch (const std::exception& e) {
        // Here the list error takes the place of the action's message, and the list on screen is
        // left as it was.
        SetStatus(std::string("The words could not be listed. ") + e.what());
        return;
    }
    ShowRows();
    int row = rowid ? rows.RowOf(*rowid) : -1;
    if (row < 0) {
        // When the last of 10 rows goes, oldRow is 9 and 9 rows remain, so row 8 is selected. An
        // emptied list gives -1, no selection.
        row = std::min(oldRow, rows.Count() - 1);  // the word left the list
    }
    SelectRow(row);
    UpdateButtons();
    // Set after UpdateButtons, so the action's message is what remains in the status line.
    SetStatus(message);
}

// A word that is already among the rows is just selected by ShowAfterChange; one that the present
// search does not show gets a search of its own first.
void Win32WordsWindow::AddTyped() {
    const std::string typed = Narrow(Text(kNewWordEdit));
    const UserWords::Added added = userWords.Add(typed);
    if (added.rowid && rows.RowOf(*added.rowid) < 0) {
        // Show the word: a search for it in all words.
        const auto first = typed.find_first_not_of(" \t");
        // Cuts blanks and tabs from both ends: for two blanks, "cat" and one blank, first is 2 and
        // the last position is 4, so 4 - 2 + 1 = 3 characters are taken.
        const std::string word =
            first == std::string::npos
                ? std::string()
                : typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
        KillTimer(frame.Handle(), kSearchTimer);
        SetWindowTextW(frame.Control(kSearchEdit), Widen(word).c_str());
        // Setting the text raises EN_CHANGE, and OnCommand starts the timer for it. It is stopped
        // again because the search is made directly below.
        KillTimer(frame.Handle(), kSearchTimer);
        SendMessageW(frame.Control(kFilterBox), CB_SETCURSEL, 0, 0);
        try {
            rows.Search(word, WordFilter::kAll);
        } catch (const std::exception&) {
            // ShowAfterChange below says what failed.
        }
    }
    // Success is recognised by the wording of the message, so this text and the one from
    // UserWords::Add must change together. Otherwise the typed word stays in the field to be
    // corrected.
    if (added.message.find("was added") != std::string::npos) {
        SetWindowTextW(frame.Control(kNewWordEdit), L"");
    }
    ShowAfterChange(added.rowid, added.message);
}

// Leaving the file dialog without a choice changes nothing, not even the status. A success is told
// in the status line alone, a failure in a message box as well.
void Win32WordsWindow::Export() {
    const std::filesystem::path path =
        chooseFile ? chooseFile(frame.Handle(), true) : std::filesystem::path();
    if (path.empty()) {
        return;
    }
    try {
        const auto count = ExportWordsToFile(dictionary, path);
        SetStatus(Words(count) + " written to " + Narrow(path.wstring()) + ".");
    } catch (const std::exception& e) {
        SetStatus(e.what());
        boxes.Show(ProgramFront::BoxKind::Error, "Numquill", e.what());
    }
}

void Win32WordsWindow::Import() {
    const std::filesystem::path path =
        chooseFile ? chooseFile(frame.Handle(), false) : std::filesystem::path();
    if (path.empty()) {
        return;
    }
    // The import runs on this thread and holds up its messages, so the wait cursor is set by hand
    // and put back after success and failure alike.
    const HCURSOR before = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
    std::string message;
    bool failed = false;
    try {
        message = ImportWordsFromFile(dictionary, path).Sentence();
        // The import goes past userWords, so the prediction is reset here, and only when the
        // import did not throw.
        if (resetPrediction) {
            resetPrediction();
        }
    } catch (const std::exception& e) {
        message = std::string(e.what()) + " Nothing was imported.";
        failed = true;
    }
    SetCursor(before);
    // The selected word is noted by row id before the rows are refreshed, so it can be found again
    // among the imported ones.
    const auto entry = Selected();
    ShowAfterChange(entry ? std::optional(entry->rowid) : std::nullopt, message);
    // Shown last, when the list and the status line already have the outcome.
    boxes.Show(failed ? ProgramFront::BoxKind::Error : ProgramFront::BoxKind::Information,
               "Numquill", message);
}

void Win32WordsWindow::SetStatus(const std::string& message) {
    SetWindowTextW(frame.Control(kStatusLabel), Widen(message).c_str());
}

// The label itself is the store of the message, so UpdateButtons judges by what the user sees.
std::string Win32WordsWindow::Status() const {
    return Narrow(Text(kStatusLabel));
}

}  // namespace nq::win32
