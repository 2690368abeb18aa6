#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>

#include "dictionary/dictionary.h"

namespace nq {

// Writes what the user changed in the dictionary (added words, factory words whose
// priority changed, blocked words) as a words file (see WordsFileReader): the header,
// then one `word<TAB>priority<TAB>state` line a word, in the order they were added.
// Returns the number of words written. Throws DictionaryError when reading fails.
std::int64_t ExportWords(Dictionary& dictionary, std::ostream& out);

// The same into `file`, replaced whole (never half-written) and readable by the user
// only. Throws DictionaryError with a sentence naming the file when it cannot be written.
std::int64_t ExportWordsToFile(Dictionary& dictionary, const std::filesystem::path& file);

}  // namespace nq
