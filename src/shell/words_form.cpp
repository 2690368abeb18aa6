/*
 * Holds the state behind the Words window and carries out what the user does there. Searches fill
 * `rows`, and the selection is a row number into them, or -1. The word actions look up the
 * selected entry, let `userWords` make the change, and pass its message to ShowAfterChange, which
 * lists the rows again, puts the selection back by row id and sets the status line. Failures to
 * list the words are caught here and become status text.
 */
#include "shell/words_form.h"

#include <algorithm>
#include <exception>

#include "dictionary/word_state.h"
#include "dictionary/words_export.h"
#include "platform/path_text.h"

namespace nq {

namespace {

constexpr const char* kListFailed = "The words could not be listed. ";
constexpr const char* kReadOnly =
    "The dictionary is open read-only: its words can be seen and exported, not changed.";

// A choice out of range is brought to the nearest one: with three choices, -1 gives 0 and 7 gives
// 2.
const ImportChoice& ImportChoiceAt(int choice) {
    return kImportChoices[static_cast<std::size_t>(
        std::clamp(choice, 0, static_cast<int>(kImportChoices.size()) - 1))];
}

// Cuts spaces and tabs at both ends only; inner ones stay. For " cat " the first kept character is
// at 1 and the last at 3, so 3 - 1 + 1 = 3 characters are taken. Text of nothing but blanks gives
// an empty string.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos
               ? std::string()
               : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Members are initialised in the order of their declaration, and userWords is declared before
// `changed`: it copies the parameter before the move empties it. Swapping the two declarations
// would hand userWords a moved-from callback.
WordsForm::WordsForm(Dictionary& dictionary, std::function<void()> changed)
    : dictionary(dictionary),
      userWords(dictionary, changed),
      changed(std::move(changed)),
      rows(dictionary) {
    Search("", 0);
}

bool WordsForm::Writable() const {
    return dictionary.IsOpen() && !dictionary.IsReadOnly();
}

void WordsForm::Search(const std::string& text, int filter) {
    searchText = text;
    filterIndex = std::clamp(filter, 0, static_cast<int>(kFilters.size()) - 1);
    try {
        rows.Search(searchText, kFilters[static_cast<std::size_t>(filterIndex)].filter);
    } catch (const std::exception& e) {
        // A search that throws leaves the former rows in place; they would not match the new text,
        // so they are dropped.
        rows.Clear();
        status = std::string(kListFailed) + e.what();
    }
    selectedRow = rows.Count() > 0 ? 0 : -1;
    // The note fills an empty status only, so that it does not cover the reason a search failed.
    if (!Writable() && status.empty()) {
        status = kReadOnly;
    }
}

void WordsForm::Select(int row) {
    selectedRow = row >= 0 && row < rows.Count() ? row : -1;
}

// With no row selected, the five controls that act on a word stay false. Exporting needs an open
// dictionary only, so it remains possible when that is read-only.
WordsForm::Enabled WordsForm::EnabledControls() const {
    Enabled enabled;
    if (const auto entry = Selected()) {
        const UserWords::Allowed allowed = userWords.ActionsFor(*entry);
        enabled.forget = allowed.forget;
        enabled.restore = allowed.restore;
        enabled.block = allowed.block;
        enabled.unblock = allowed.unblock;
        enabled.setPriority = allowed.edit;
    }
    enabled.add = Writable();
    enabled.importWords = Writable();
    enabled.exportWords = dictionary.IsOpen();
    return enabled;
}

std::string WordsForm::CountText() const {
    return WithThousands(rows.Count()) + (rows.Count() == 1 ? " word" : " words");
}

std::string WordsForm::Cell(int row, int column) const {
    const auto entry = rows.EntryAt(row);
    if (!entry) {
        return {};
    }
    switch (column) {
        case kWordColumn:
            return entry->word;
        case kKeysColumn:
            return entry->key;
        case kPriorityColumn:
            return std::to_string(entry->priority);
        case kFactoryColumn:
            // A factory priority of 0 or below shows as an empty cell rather than a number.
            return entry->defaultPri > 0 ? std::to_string(entry->defaultPri) : std::string();
        case kStateColumn:
            return std::string(StateName(StateOf(*entry)));
        default:
            return {};
    }
}

// The entry is a copy, so its row id outlives the refresh. The action runs while the arguments are
// evaluated, before ShowAfterChange lists the rows again, and so the list already shows its
// effect.
void WordsForm::Act(std::string (UserWords::*action)(std::int64_t)) {
    const auto entry = Selected();
    if (!entry) {
        return;
    }
    ShowAfterChange(entry->rowid, (userWords.*action)(entry->rowid));
}

void WordsForm::Forget() {
    Act(&UserWords::Forget);
}

void WordsForm::Restore() {
    Act(&UserWords::Restore);
}

void WordsForm::Block() {
    Act(&UserWords::Block);
}

void WordsForm::Unblock() {
    Act(&UserWords::Unblock);
}

void WordsForm::SetPriority(std::int64_t priority) {
    const auto entry = Selected();
    if (entry) {
        ShowAfterChange(entry->rowid, userWords.SetPriority(entry->rowid, priority));
    }
}

// A stored priority outside the allowed range is shown at the nearest limit, so the field starts
// from a value SetPriority is meant to take.
std::int64_t WordsForm::SelectedPriority() const {
    const auto entry = Selected();
    return entry ? std::clamp(entry->priority, UserWords::kMinPriority, UserWords::kMaxPriority)
                 : UserWords::kMinPriority;
}

bool WordsForm::ActOnSelected(Action action, std::int64_t priority) {
    switch (action) {
        case Action::SetPriority:
            SetPriority(priority);
            return true;
        case Action::Forget:
            Forget();
            return true;
        case Action::Restore:
            Restore();
            return true;
        case Action::Block:
            Block();
            return true;
        case Action::Unblock:
            Unblock();
            return true;
        default:
            return false;
    }
}

// Needs the change to be made already. When the rows cannot be listed again, the selection stays
// and the failure takes the place of `message` on the status line.
void WordsForm::ShowAfterChange(std::optional<std::int64_t> rowid, const std::string& message) {
    const int oldRow = selectedRow;
    try {
        rows.Refresh();
    } catch (const std::exception& e) {
        status = std::string(kListFailed) + e.what();
        return;
    }
    int row = rowid ? rows.RowOf(*rowid) : -1;
    if (row < 0) {
        // The selection stays at the same position, or moves to the new last row. With row 4 of
        // five rows gone, min(4, 3) selects row 3; with the only row gone, min(0, -1) gives -1, no
        // selection.
        row = std::min(oldRow, rows.Count() - 1);  // the word left the list
    }
    Select(row);
    status = message;
}

void WordsForm::Add(const std::string& typed) {
    newWordText = typed;
    const UserWords::Added added = userWords.Add(typed);
    // The rows are still those from before the add, so a row id new to them counts as out of sight
    // even where the current search would match the word.
    if (added.rowid && rows.RowOf(*added.rowid) < 0) {
        // The word out of sight: a search for it in all words shows it.
        searchText = Trimmed(typed);
        // Index 0 is the kAll entry of kFilters; it has to agree with the filter searched for
        // below.
        filterIndex = 0;
        try {
            rows.Search(searchText, WordFilter::kAll);
        } catch (const std::exception&) {
            // ShowAfterChange below says what failed.
        }
    }
    // A word that was not added stays in the field, so that the user can correct it.
    if (added.added) {
        newWordText.clear();
    }
    ShowAfterChange(added.rowid, added.message);
}

std::optional<WordsForm::Notice> WordsForm::Export(const std::filesystem::path& file) {
    try {
        const auto count = ExportWordsToFile(dictionary, file);
        status = WithThousands(count) + (count == 1 ? " word" : " words") + " written to " +
                 PathText(file) + ".";
        return std::nullopt;
    } catch (const std::exception& e) {
        status = e.what();
        return Notice{true, status};
    }
}

std::string WordsForm::ImportQuestion(int choice) {
    return nq::ImportQuestion(ImportChoiceAt(choice).mode);
}

WordsForm::Notice WordsForm::Import(const std::filesystem::path& file, int choice) {
    const ImportOutcome outcome =
        ImportWordsFile(dictionary, file, ImportChoiceAt(choice).mode, changed);
    // Kept apart from `status`, which ShowAfterChange may overwrite with a listing failure: the
    // box still says how the import went.
    const Notice notice{outcome.failed, outcome.message};
    // The selection is carried over by row id, since an import can bring in words that shift the
    // row numbers.
    const auto entry = Selected();
    ShowAfterChange(entry ? std::optional(entry->rowid) : std::nullopt, notice.text);
    return notice;
}

}  // namespace nq
