#pragma once

#include "dictionary/dictionary.h"

namespace nq {

// Many writes as one: committed by `Commit`, rolled back when the scope ends first
// (by an exception, say), so that a failed run leaves the dictionary as it was.
class DictionaryTransaction {
  public:
    explicit DictionaryTransaction(Dictionary& dictionary) : dictionary(dictionary) {
        dictionary.BeginTransaction();
    }
    ~DictionaryTransaction() {
        if (!committed) {
            dictionary.RollbackTransaction();
        }
    }
    DictionaryTransaction(const DictionaryTransaction&) = delete;
    DictionaryTransaction& operator=(const DictionaryTransaction&) = delete;

    void Commit() {
        dictionary.CommitTransaction();
        committed = true;
    }

  private:
    Dictionary& dictionary;
    bool committed = false;
};

}  // namespace nq
