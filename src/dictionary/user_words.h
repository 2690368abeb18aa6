#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "dictionary/dictionary.h"

namespace nq {

// The rules of the Words window, apart from drawing: which actions a word allows and what
// each one does to the dictionary. Every change is written at once and `changed` is
// called after it, so that typing starts its next word from the dictionary as it is now.
// Each action answers with a sentence for the window's status line; failures of the
// store come back as sentences too.
class UserWords {
  public:
    struct Allowed {
        bool forget = false;   // a word the user added
        bool restore = false;  // a factory word whose priority changed
        bool block = false;    // a factory word not blocked
        bool unblock = false;  // a blocked word
        bool edit = false;     // any word: its priority set by hand
    };

    // The priorities the user may give a word.
    static constexpr std::int64_t kMinPriority = 0;
    static constexpr std::int64_t kMaxPriority = 999'999'999;

    // What a row allows in a dictionary that can be written (and blocked in).
    static Allowed ActionsFor(const FoundWord& word, bool writable, bool canBlock);

    UserWords(Dictionary& dictionary, std::function<void()> changed);

    Allowed ActionsFor(const FoundWord& word) const;

    std::string Forget(std::int64_t rowid);
    std::string Restore(std::int64_t rowid);
    std::string Block(std::int64_t rowid);
    std::string Unblock(std::int64_t rowid);
    // The word's priority to exactly `priority` (kMinPriority to kMaxPriority).
    std::string SetPriority(std::int64_t rowid, std::int64_t priority);

    struct Added {
        // The row of the word, when it was added or was there already.
        std::optional<std::int64_t> rowid;
        bool added = false;  // a new word now (not one that was there already)
        std::string message;
    };
    // Adds a word with the rules of adding while typing (lowest priority, letter case kept).
    Added Add(const std::string& word);

  private:
    // Runs a change on the row and reports it in a sentence about the word.
    std::string Change(std::int64_t rowid, bool (*allowed)(const Allowed&),
                       const std::function<bool(Dictionary&)>& write, const char* done);

    Dictionary& dictionary;
    std::function<void()> changed;
};

}  // namespace nq
