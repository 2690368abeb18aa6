#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "dictionary/dictionary.h"
#include "dictionary/user_words.h"
#include "shell/box_rules.h"
#include "shell/words_import_choice.h"
#include "shell/words_rows.h"

namespace nq {

// The Words window apart from drawing: the search and its filter, the rows and the
// selected one, which controls can be used, the count and status lines, and what each
// action does, reports and selects after it. A front end draws what this holds after
// each call (Draw reads it all) and forwards what the user did; it decides nothing.
class WordsForm {
  public:
    // The search runs this long after the last key in the search field.
    static constexpr int kSearchDelayMs = 200;
    static constexpr const char* kTitle = "Words";
    static constexpr const char* kSearchHint = "Search a word, or its keys (such as 4669)";
    static constexpr const char* kNewWordHint = "New word";

    struct FilterItem {
        const char* caption;
        WordFilter filter;
    };
    static constexpr std::array<FilterItem, 5> kFilters{{
        {"All words", WordFilter::kAll},
        {"Your words (added, changed or blocked)", WordFilter::kYours},
        {"Added", WordFilter::kAdded},
        {"Changed priority", WordFilter::kChanged},
        {"Blocked", WordFilter::kBlocked},
    }};

    enum Column { kWordColumn, kKeysColumn, kPriorityColumn, kFactoryColumn, kStateColumn };
    struct ColumnItem {
        const char* caption;
        bool number;  // drawn flush right
    };
    static constexpr std::array<ColumnItem, 5> kColumns{{
        {"Word", false},
        {"Keys", false},
        {"Priority", true},
        {"Factory", true},
        {"State", false},
    }};

    enum class Action { Forget, Restore, Block, Unblock, SetPriority, Add, Export, Import, Close };
    struct ActionItem {
        Action action;
        const char* caption;
        const char* tip;  // empty: none
    };
    static constexpr std::array<ActionItem, 9> kActions{{
        {Action::Forget, "Forget", "Delete a word you added"},
        {Action::Restore, "Factory priority", "Put a factory word back to its factory priority"},
        {Action::Block, "Block",
         "Never offer this factory word; it stays blocked through \"Set to default\" and "
         "learning"},
        {Action::Unblock, "Unblock", ""},
        {Action::SetPriority, "Set priority",
         "Give the word the priority in the field, lower or higher"},
        {Action::Add, "Add", ""},
        {Action::Export, "Export...", "Write the words you added, changed or blocked to a file"},
        {Action::Import, "Import...",
         "Merge a words file into the dictionary, or restore its priorities"},
        {Action::Close, "Close", ""},
    }};

    // Which controls can be used.
    struct Enabled {
        bool forget = false;
        bool restore = false;
        bool block = false;
        bool unblock = false;
        bool setPriority = false;  // the priority field and its button
        bool add = false;          // the new word's field and its button
        bool exportWords = false;
        bool importWords = false;  // the button and the choice of how

        bool operator==(const Enabled&) const = default;
    };

    // A box to show on top of the status line.
    struct Notice {
        bool error = false;
        std::string text;
    };

    // `changed` runs after every change to the dictionary, so that typing starts its
    // next word from it.
    WordsForm(Dictionary& dictionary, std::function<void()> changed);

    // The rows of a search (the first one selected); the field and the filter as the
    // user left them.
    void Search(const std::string& text, int filterIndex);
    void Select(int row);

    void Forget();
    void Restore();
    void Block();
    void Unblock();
    // The selected word's priority to `priority` (UserWords::kMinPriority to kMaxPriority).
    void SetPriority(std::int64_t priority);
    // One of those on the selected word (the priority from `priority`); false (nothing
    // done) for another action.
    bool ActOnSelected(Action action, std::int64_t priority = 0);
    // The word in the new word's field. Added, the field empties; the word is shown
    // (a search for it in all words when the rows in view lack it) and selected.
    void Add(const std::string& typed);
    // The user's changes written to `file`. A failure is also a box.
    std::optional<Notice> Export(const std::filesystem::path& file);
    // The ways an import meets the dictionary (kImportChoices), and the question asked
    // before the one at `choice` (empty: none). Its Yes may lower priorities the user
    // raised: never the default answer.
    static std::string ImportQuestion(int choice);
    static constexpr YesEffect kImportYes = YesEffect::Destructive;
    // A words file imported in the way at `choice`: a box says how it went, either way.
    Notice Import(const std::filesystem::path& file, int choice = 0);

    // What the window shows.
    const std::string& SearchText() const { return searchText; }
    int FilterIndex() const { return filterIndex; }
    const std::string& NewWordText() const { return newWordText; }
    int RowCount() const { return rows.Count(); }
    std::optional<FoundWord> EntryAt(int row) const { return rows.EntryAt(row); }
    // A cell's text; empty for a row that cannot be read.
    std::string Cell(int row, int column) const;
    int SelectedRow() const { return selectedRow; }
    // What the priority field shows for the selected word.
    std::int64_t SelectedPriority() const;
    // The row showing `rowid`, or -1.
    int RowOf(std::int64_t rowid) const { return rows.RowOf(rowid); }
    Enabled EnabledControls() const;
    std::string CountText() const;
    const std::string& Status() const { return status; }

  private:
    std::optional<FoundWord> Selected() const { return rows.EntryAt(selectedRow); }
    void Act(std::string (UserWords::*action)(std::int64_t));
    // The rows again after a change, with `rowid` selected when still listed.
    void ShowAfterChange(std::optional<std::int64_t> rowid, const std::string& message);
    bool Writable() const;

    Dictionary& dictionary;
    UserWords userWords;
    std::function<void()> changed;
    WordsRows rows;
    std::string searchText;
    int filterIndex = 0;
    std::string newWordText;
    int selectedRow = -1;
    std::string status;
};

}  // namespace nq
