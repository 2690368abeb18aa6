/*
 * Decides which changes a dictionary word allows and carries them out. Forget, Restore, Block,
 * Unblock and SetPriority each hand Change a test on Allowed, a write and the end of a sentence;
 * Change reads the row, applies the test, writes and then calls `changed`. Add takes its own path
 * through CheckNewWord and InsertWord. On both paths a failed check returns before anything is
 * written.
 */
#include "dictionary/user_words.h"

#include <exception>
#include <string>

#include "dictionary/dictionary_error.h"
#include "dictionary/new_word.h"
#include "dictionary/word_adder.h"
#include "dictionary/word_state.h"

namespace nq {

// A word without a factory priority is the user's own: it can be forgotten, but not restored or
// blocked. An unblocked word with factory priority 120 and priority 125 can be restored and, where
// canBlock holds, blocked; at priority 120 there is nothing to restore. A dictionary that cannot
// be written allows nothing.
UserWords::Allowed UserWords::ActionsFor(const FoundWord& word, bool writable, bool canBlock) {
    Allowed allowed;
    if (!writable) {
        return allowed;
    }
    const bool factory = word.defaultPri > 0;
    allowed.forget = !factory;
    allowed.restore = factory && word.priority != word.defaultPri;
    allowed.block = canBlock && factory && !word.blocked;
    allowed.unblock = canBlock && word.blocked;
    allowed.edit = true;
    return allowed;
}

UserWords::UserWords(Dictionary& dictionary, std::function<void()> changed)
    : dictionary(dictionary), changed(std::move(changed)) {}

UserWords::Allowed UserWords::ActionsFor(const FoundWord& word) const {
    return ActionsFor(word, dictionary.IsOpen() && !dictionary.IsReadOnly(), dictionary.CanBlock());
}

std::string UserWords::Change(std::int64_t rowid, bool (*allowed)(const Allowed&),
                              const std::function<bool(Dictionary&)>& write, const char* done) {
    try {
        // Read now because the row may have changed or gone since the caller got its rowid. The
        // entry also supplies the word for the sentence after a delete.
        const auto entry = dictionary.ReadEntry(rowid);
        if (!entry) {
            return "The word is no longer in the dictionary.";
        }
        if (!allowed(ActionsFor(*entry))) {
            return "'" + entry->word + "' does not allow that.";
        }
        write(dictionary);
        if (changed) {
            changed();
        }
        return "'" + entry->word + "' " + done + ".";
    } catch (const std::exception& e) {
        return std::string("The dictionary could not be changed. ") + e.what();
    }
}

std::string UserWords::Forget(std::int64_t rowid) {
    return Change(
        rowid, [](const Allowed& a) { return a.forget; },
        [rowid](Dictionary& d) { return d.DeleteAddedWord(rowid); }, "was forgotten");
}

std::string UserWords::Restore(std::int64_t rowid) {
    return Change(
        rowid, [](const Allowed& a) { return a.restore; },
        [rowid](Dictionary& d) { return d.RestoreFactoryPriority(rowid); },
        "has its factory priority again");
}

std::string UserWords::Block(std::int64_t rowid) {
    return Change(
        rowid, [](const Allowed& a) { return a.block; },
        [rowid](Dictionary& d) { return d.SetBlocked(rowid, true); },
        "is blocked: it is never offered");
}

std::string UserWords::Unblock(std::int64_t rowid) {
    return Change(
        rowid, [](const Allowed& a) { return a.unblock; },
        [rowid](Dictionary& d) { return d.SetBlocked(rowid, false); }, "is offered again");
}

std::string UserWords::SetPriority(std::int64_t rowid, std::int64_t priority) {
    // Both ends are allowed: 0 and 999999999 pass, while -1 is turned away before the row is read.
    if (priority < kMinPriority || priority > kMaxPriority) {
        return "A priority is a whole number from " + std::to_string(kMinPriority) + " to " +
               std::to_string(kMaxPriority) + ".";
    }
    // Change takes a plain pointer and does not keep it, so this string only has to last until the
    // call returns.
    const std::string done = "has priority " + std::to_string(priority) + " now";
    return Change(
        rowid, [](const Allowed& a) { return a.edit; },
        [rowid, priority](Dictionary& d) { return d.SetPriority(rowid, priority); }, done.c_str());
}

UserWords::Added UserWords::Add(const std::string& word) {
    Added added;
    try {
        if (dictionary.IsReadOnly()) {
            added.message = "The dictionary is open read-only: no word can be added.";
            return added;
        }
        const NewWord checked = CheckNewWord(dictionary, word);
        switch (checked.verdict) {
            case NewWord::Verdict::kNothing:
                added.message = "Type the word to add.";
                return added;
            case NewWord::Verdict::kExists: {
                // CheckNewWord reports only that the word exists, so a second lookup fetches its
                // row and stored spelling: typing paris can answer with 'Paris'.
                const auto found = dictionary.FindWord(checked.word);
                if (found) {
                    added.rowid = found->rowid;
                    added.message = "'" + found->word + "' already exists" +
                                    (found->blocked ? " (blocked)." : ".");
                }
                return added;
            }
            case NewWord::Verdict::kInvalid:
                added.message = std::string(WordAdder::kInvalidWord) + ".";
                return added;
            case NewWord::Verdict::kValid:
                break;
        }
        // checked.word keeps the typed letter case, while checked.key was made from the lower-case
        // form.
        dictionary.InsertWord(checked.word, checked.key, 1, 0);
        // The new row's id is learned by looking the word up.
        if (const auto found = dictionary.FindWord(checked.word)) {
            added.rowid = found->rowid;
        }
        if (changed) {
            changed();
        }
        added.added = true;
        added.message = "'" + checked.word + "' was added.";
    } catch (const std::exception& e) {
        added.message = "'" + word + "' could not be added. " + e.what();
    }
    return added;
}

}  // namespace nq
