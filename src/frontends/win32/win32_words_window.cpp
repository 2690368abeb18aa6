/*
 * Shows the dictionary's words in a list and turns the window's messages into calls on WordsForm,
 * which holds the rows, the selection and the texts. A handler changes the form first, and Draw
 * then copies the form's state into the controls. While code fills the controls, the drawing flag
 * is set, so that the notices this raises are not taken for the user's input. Typing in the search
 * box starts a timer, and SearchNow does the search. Closing hides the window and tells the owner,
 * which destroys it later.
 */
#include "frontends/win32/win32_words_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/win32/win32_text.h"

namespace nq::win32 {

namespace {

// Comes back as wParam in WM_TIMER, so another timer on this window would need a different number.
constexpr UINT_PTR kSearchTimer = 1;

// The widths of the form's columns, in twips.
constexpr std::array<int, WordsForm::kColumns.size()> kColumnWidths{3000, 1800, 1050, 1050, 2100};

// Ties an action to its button in both directions: BuildControls looks up the caption by the
// action, and OnCommand finds the action by the id.
struct ButtonPlace {
    WordsForm::Action action;
    int id;
    Twips at;
};

// The form's actions this window has buttons for (setting a priority by hand has none here).
constexpr std::array<ButtonPlace, 8> kButtons{{
    {WordsForm::Action::Forget, Win32WordsWindow::kForgetBtn, {120, 6000, 1200, 375}},
    {WordsForm::Action::Restore, Win32WordsWindow::kRestoreBtn, {1380, 6000, 1560, 375}},
    {WordsForm::Action::Block, Win32WordsWindow::kBlockBtn, {3000, 6000, 1000, 375}},
    {WordsForm::Action::Unblock, Win32WordsWindow::kUnblockBtn, {4060, 6000, 1000, 375}},
    {WordsForm::Action::Add, Win32WordsWindow::kAddBtn, {3780, 7005, 900, 375}},
    {WordsForm::Action::Export, Win32WordsWindow::kExportBtn, {5400, 7005, 1260, 375}},
    {WordsForm::Action::Import, Win32WordsWindow::kImportBtn, {6780, 7005, 1260, 375}},
    {WordsForm::Action::Close, Win32WordsWindow::kCloseBtn, {8220, 7005, 1260, 375}},
}};

constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;

}  // namespace

// Waits for the user in the system's file dialog and returns an empty path when it is cancelled or
// fails, for example because the path does not fit into the 700 characters.
std::filesystem::path ChooseWordsFile(HWND owner, bool save) {
    // Must start zeroed: the dialog takes what it finds here as the proposed name, and for an
    // import there is none.
    std::array<wchar_t, 700> file{};
    if (save) {
        lstrcpynW(file.data(), L"numquill-words.tsv", static_cast<int>(file.size()));
    }
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    // The filter is a row of pairs, caption then pattern, each ended by a null, with one more null
    // to end the list. The last \0 written here and the literal's own terminator make up that
    // ending.
    request.lpstrFilter = L"Words files (*.tsv, *.txt)\0*.tsv;*.txt\0All files (*.*)\0*.*\0";
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    // Added when the user types a name without an extension: "mine" is saved as "mine.tsv".
    request.lpstrDefExt = L"tsv";
    request.lpstrTitle = save ? L"Export your words" : L"Import words";
    request.Flags = OFN_PATHMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES |
                    (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = save ? GetSaveFileNameW(&request) : GetOpenFileNameW(&request);
    return chosen ? std::filesystem::path(file.data()) : std::filesystem::path();
}

Win32WordsWindow::Win32WordsWindow(Dictionary& dictionary, std::function<void()> resetPrediction,
                                   MessageBoxes& boxes, HWND owner, std::function<void()> closed)
    : form(dictionary, std::move(resetPrediction)),
      boxes(boxes),
      closed(std::move(closed)),
      chooseFile(&ChooseWordsFile),
      frame(WordsForm::kTitle, 9600, 7500, owner,
            [this](UINT message, WPARAM wParam, LPARAM lParam) {
                return OnMessage(message, wParam, lParam);
            }) {
    // Draw reads and sets the controls, so they have to be built first. When the window could not
    // be made, the object stays without them.
    if (frame.Created()) {
        BuildControls();
        frame.CentreOnScreen();
        Draw(true);
    }
}

// The timer is tied to the window's handle, so there is nothing to stop when no window was made.
Win32WordsWindow::~Win32WordsWindow() {
    if (frame.Created()) {
        KillTimer(frame.Handle(), kSearchTimer);
    }
}

void Win32WordsWindow::BuildControls() {
    frame.Add(WC_EDITW, kSearchEdit, "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
              {120, 120, 6600, 345});
    // TRUE keeps the hint visible while the empty box has the focus. The widened text is a
    // temporary that lives until SendMessageW returns.
    SendMessageW(frame.Control(kSearchEdit), EM_SETCUEBANNER, TRUE,
                 reinterpret_cast<LPARAM>(Widen(WordsForm::kSearchHint).c_str()));
    HWND filters =
        frame.Add(WC_COMBOBOXW, kFilterBox, "",
                  CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, {6840, 120, 2640, 2400});
    // The position in the box is passed to the form as the filter's index, so the items must go in
    // as kFilters orders them. The box has no sort style that would change that.
    for (const WordsForm::FilterItem& item : WordsForm::kFilters) {
        SendMessageW(filters, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(Widen(item.caption).c_str()));
    }
    SendMessageW(filters, CB_SETCURSEL, 0, 0);

    // With LVS_OWNERDATA the list stores no texts: Draw tells it the number of rows, and it asks
    // for the cells it paints through LVN_GETDISPINFOW. LVS_SINGLESEL fits the form, which knows
    // one selected row.
    HWND list = frame.Add(WC_LISTVIEWW, kWordsList, "",
                          WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
                              LVS_SHOWSELALWAYS | WS_TABSTOP | WS_GROUP,
                          {120, 540, 9360, 5340});
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (std::size_t i = 0; i < WordsForm::kColumns.size(); ++i) {
        const std::wstring caption = Widen(WordsForm::kColumns[i].caption);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = WordsForm::kColumns[i].number ? LVCFMT_RIGHT : LVCFMT_LEFT;
        // The widths add up to 9000 of the list's 9360 twips, which leaves room for the vertical
        // scroll bar.
        column.cx = frame.Px(kColumnWidths[i]);
        // The structure serves reading and writing alike, hence the non-const pointer; inserting a
        // column does not write to the text.
        column.pszText = const_cast<wchar_t*>(caption.c_str());
        ListView_InsertColumn(list, static_cast<int>(i), &column);
    }

    frame.Add(WC_STATICW, kCountLabel, "", SS_RIGHT, {6600, 6060, 2880, 255});
    frame.Add(WC_STATICW, kStatusLabel, "", SS_LEFT, {120, 6450, 9360, 450});
    frame.Add(WC_EDITW, kNewWordEdit, "", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
              {120, 7020, 3600, 345});
    SendMessageW(frame.Control(kNewWordEdit), EM_SETCUEBANNER, TRUE,
                 reinterpret_cast<LPARAM>(Widen(WordsForm::kNewWordHint).c_str()));
    for (const ButtonPlace& button : kButtons) {
        // The result is used without a test, so each action in kButtons must also be in the form's
        // kActions.
        const auto item = std::find_if(WordsForm::kActions.begin(), WordsForm::kActions.end(),
                                       [&](const auto& a) { return a.action == button.action; });
        frame.Add(WC_BUTTONW, button.id, item->caption, kButton, button.at);
    }
}

// The buffer has one place more than the text, for the terminating null, and is then cut to the
// count really copied. For "word" that is 5 places, 4 copied, and a string of 4. An empty box
// gives an empty string.
std::wstring Win32WordsWindow::Text(int id) const {
    HWND control = frame.Control(id);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Win32WordsWindow::SetText(int id, const std::string& text) {
    SetWindowTextW(frame.Control(id), Widen(text).c_str());
}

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
        case WM_CLOSE:
            Close();
            return 0;
        default:
            return std::nullopt;
    }
}

void Win32WordsWindow::OnCommand(int id, int code) {
    // Setting the search text from code raises EN_CHANGE like typing does; without this test it
    // would start another search.
    if (drawing) {
        return;
    }
    switch (id) {
        case kSearchEdit:
            if (code == EN_CHANGE) {
                // Setting a timer that is already running starts it afresh, so quick typing leads
                // to one search, kSearchDelayMs after the last change.
                SetTimer(frame.Handle(), kSearchTimer, WordsForm::kSearchDelayMs, nullptr);
            }
            return;
        case kFilterBox:
            if (code == CBN_SELCHANGE) {
                SearchNow();
            }
            return;
        case IDOK:
            // Enter: in the new word's box it adds the word, in the search box it searches.
            if (GetFocus() == frame.Control(kNewWordEdit)) {
                OnAction(WordsForm::Action::Add);
            } else if (GetFocus() == frame.Control(kSearchEdit)) {
                SearchNow();
            }
            return;
        default:
            break;
    }
    for (const ButtonPlace& button : kButtons) {
        if (button.id == id && code == BN_CLICKED) {
            OnAction(button.action);
            return;
        }
    }
}

void Win32WordsWindow::OnListNotice(const NMHDR& notice) {
    if (notice.code == LVN_GETDISPINFOW) {
        auto& info = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(notice));
        // The list may ask for something other than the text, such as an image, or give no room
        // for it.
        if ((info.item.mask & LVIF_TEXT) == 0 || info.item.cchTextMax <= 0) {
            return;
        }
        cellText = Widen(form.Cell(info.item.iItem, info.item.iSubItem));
        // Copies at most cchTextMax - 1 characters and ends them with a null, so a long cell is
        // cut: room for 260 takes 259.
        lstrcpynW(info.item.pszText, cellText.c_str(), info.item.cchTextMax);
    } else if (notice.code == LVN_ITEMCHANGED && !drawing) {
        // The drawing test above matters for DrawSelection: its first step deselects every row,
        // and that notice would clear the form's selection before it has been read.
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(notice);
        if ((change.uChanged & LVIF_STATE) != 0 && (change.uNewState & LVIS_SELECTED) != 0) {
            SelectRow(change.iItem);
        } else if ((change.uChanged & LVIF_STATE) != 0 &&
                   ListView_GetNextItem(frame.Control(kWordsList), -1, LVNI_SELECTED) < 0) {
            // Reached when a change leaves no row selected, as a click on the empty part of the
            // list does. A row that loses the selection to another one is passed over.
            SelectRow(-1);
        }
    }
}

// Runs inside the window's own messages, from the close box or the Close button, so the callback
// must not destroy the object at once.
void Win32WordsWindow::Close() {
    frame.Hide();
    if (closed) {
        closed();
    }
}

void Win32WordsWindow::SearchNow() {
    // A window timer repeats until it is killed, so this stops the same search from running again
    // and again. It also drops a waiting search when Enter or the filter has got here first.
    KillTimer(frame.Handle(), kSearchTimer);
    const auto index = SendMessageW(frame.Control(kFilterBox), CB_GETCURSEL, 0, 0);
    form.Search(Narrow(Text(kSearchEdit)), static_cast<int>(index));
    Draw(true);
}

// The list already shows the row the user picked, so just the buttons and the status line are
// redrawn.
void Win32WordsWindow::SelectRow(int row) {
    form.Select(row);
    Draw(false);
}

void Win32WordsWindow::OnAction(WordsForm::Action action) {
    using A = WordsForm::Action;
    std::optional<WordsForm::Notice> notice;
    switch (action) {
        case A::Forget:
        case A::Restore:
        case A::Block:
        case A::Unblock:
        case A::SetPriority:
            form.ActOnSelected(action);
            break;
        case A::Add:
            form.Add(Narrow(Text(kNewWordEdit)));
            // Adding may empty the field and search for the word.
            drawing = true;
            // A search still waiting from earlier typing is dropped, because the box now takes the
            // form's own search text.
            KillTimer(frame.Handle(), kSearchTimer);
            SetText(kNewWordEdit, form.NewWordText());
            SetText(kSearchEdit, form.SearchText());
            SendMessageW(frame.Control(kFilterBox), CB_SETCURSEL, form.FilterIndex(), 0);
            drawing = false;
            break;
        case A::Export:
        case A::Import: {
            const std::filesystem::path path = chooseFile
                                                   ? chooseFile(frame.Handle(), action == A::Export)
                                                   : std::filesystem::path();
            // Nothing has changed when no file was chosen, so neither the redraw nor a box
            // follows.
            if (path.empty()) {
                return;
            }
            if (action == A::Export) {
                notice = form.Export(path);
            } else {
                // Reading the file blocks the window until it is done, hence the wait cursor; the
                // former one is put back right after.
                const HCURSOR before =
                    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
                notice = form.Import(path);
                SetCursor(before);
            }
            break;
        }
        case A::Close:
            Close();
            // Leaves without the Draw below, as the window is hidden and its owner has been told.
            return;
    }
    // Comes before the box, so that the window behind it already shows the result.
    Draw(true);
    if (notice) {
        boxes.Show(
            notice->error ? ProgramFront::BoxKind::Error : ProgramFront::BoxKind::Information,
            "Numquill", notice->text);
    }
}

// With rowsChanged false the list, the count and the selection stay as they are, which is enough
// after picking a row. The buttons and the status are set from the form in both cases.
void Win32WordsWindow::Draw(bool rowsChanged) {
    drawing = true;
    if (rowsChanged) {
        HWND list = frame.Control(kWordsList);
        // The count must be right before DrawSelection runs, or the row to select might not exist
        // in the list yet. The repaint after it is needed because a new search can give the same
        // number of rows with other words in them.
        ListView_SetItemCountEx(list, form.RowCount(), 0);
        InvalidateRect(list, nullptr, TRUE);
        SetText(kCountLabel, form.CountText());
        DrawSelection();
    }
    const WordsForm::Enabled enabled = form.EnabledControls();
    const auto enable = [this](int id, bool on) {
        EnableWindow(frame.Control(id), on ? TRUE : FALSE);
    };
    enable(kForgetBtn, enabled.forget);
    enable(kRestoreBtn, enabled.restore);
    enable(kBlockBtn, enabled.block);
    enable(kUnblockBtn, enabled.unblock);
    enable(kAddBtn, enabled.add);
    // The box for a new word greys together with its Add button.
    enable(kNewWordEdit, enabled.add);
    enable(kImportBtn, enabled.importWords);
    enable(kExportBtn, enabled.exportWords);
    SetText(kStatusLabel, form.Status());
    // The flag is not counted: Draw leaves it false even if the caller had set it, so a stretch of
    // code that needs it must not call Draw halfway.
    drawing = false;
}

void Win32WordsWindow::DrawSelection() {
    HWND list = frame.Control(kWordsList);
    // The index -1 stands for all rows, so the old selection goes before the form's row is marked.
    // A negative row from the form leaves nothing selected.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    const int row = form.SelectedRow();
    if (row >= 0) {
        ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        // FALSE means that a row showing in part is not enough: the list scrolls until it is fully
        // in view.
        ListView_EnsureVisible(list, row, FALSE);
    }
}

// Reads the label, not the form, so it gives the status as of the last Draw.
std::string Win32WordsWindow::Status() const {
    return Narrow(Text(kStatusLabel));
}

}  // namespace nq::win32
