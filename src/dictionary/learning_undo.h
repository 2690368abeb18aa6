#pragma once

#include <cstdint>
#include <string>

#include "dictionary/dictionary.h"

namespace nq {

// The undo of the last learning run, kept in the dictionary file itself: the rows whose
// priority the run changed (before and after), the words it added and the pairs whose
// count it changed. It is noted in the run's own transaction, so that it stands exactly
// when the run does, and replaces the undo of the run before (one run can be undone).
// Undoing gives every changed priority and pair count back (what typing added since is
// kept on top of it), deletes the words the run added (their pairs go with them) and
// forgets the undo; all in one transaction.
class LearningUndo {
  public:
    struct Summary {
        std::int64_t priorities = 0;  // words whose priority was given back
        std::int64_t removed = 0;     // words the run had added
        std::int64_t pairs = 0;       // pairs whose count was given back
    };

    explicit LearningUndo(Dictionary& dictionary) : dictionary(dictionary) {}

    // Inside the run's transaction, before its first write: what the dictionary holds now.
    void Begin();
    // Inside the run's transaction, after its last write: what the run changed, noted as
    // the last run's undo.
    void Record();
    // What the last run changed, as noted: words whose priority changed, words added,
    // pairs whose count changed.
    Summary LastRun();
    // Whether a run can be undone (false in a dictionary open read-only without one).
    bool Available();
    // Undoes the last run; throws DictionaryError (nothing changed then) when it cannot.
    Summary Undo();

    // "1,204 words given back their priorities, 12 words removed, 310 word pairs given back."
    static std::string Sentence(const Summary& summary);

  private:
    void Run(const char* sql);
    std::int64_t Count(const char* sql);
    bool HasUndoTables();

    Dictionary& dictionary;
};

}  // namespace nq
