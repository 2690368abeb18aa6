/*
 * Tells lock conflicts apart from other SQLite failures by the result code's low byte.
 */
#include "dictionary/dictionary_error.h"

#include <sqlite3.h>

namespace nq {

bool DictionaryError::IsBusy() const {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace nq
