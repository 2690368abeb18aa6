#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "dictionary/dictionary.h"

namespace nq {

// How an import meets what the dictionary holds.
enum class ImportMode {
    // The higher priority (and pair count) wins; blocked stays blocked.
    kMerge,
    // The file's priorities, states and pair counts become the dictionary's for the
    // words and pairs it holds (a backup restored over what changed since).
    kReplaceListed,
    // As kReplaceListed, and every factory word the file does not hold goes back to its
    // factory priority, unblocked, and pairs the file does not hold are forgotten: the
    // dictionary is then as the file was written from. Words the user added that the
    // file does not hold are kept.
    kReplaceAll,
};

// What an import did, and the sentence that tells the user.
struct ImportSummary {
    // The skipped lines the sentence names; the rest are only counted.
    static constexpr std::size_t kNamedProblems = 5;

    std::int64_t merged = 0;  // words taken from the file, new ones included
    std::int64_t added = 0;   // of those, words the dictionary did not hold
    std::int64_t pairs = 0;   // word pairs merged
    std::int64_t skipped = 0;
    std::vector<std::string> problems;  // "line 17 is not a word"
    bool replaced = false;              // the file's priorities were restored, not merged

    void Skip(std::int64_t line, const std::string& why);
    // "1,204 words merged (12 of them new), 310 word pairs merged, 3 lines skipped: line 17
    // is not a word; ..." ("restored" in place of "merged" when the file's priorities
    // replaced the dictionary's).
    std::string Sentence() const;
};

// Merges a words file into the dictionary: a word there already keeps the higher of the
// two priorities, a blocked word stays blocked (and a word blocked in the file becomes
// blocked), a new word goes through the checks of adding a word and keeps the file's
// priority; a word pair keeps the higher of the two counts. Lines that are not sound rows
// are skipped and named in the summary. All of it
// is one transaction: when the file cannot be read to its end or a write fails, nothing
// is changed and DictionaryError tells why. The file must begin with the header line.
// `mode` chooses merging or restoring (see ImportMode).
ImportSummary ImportWords(Dictionary& dictionary, std::istream& in,
                          ImportMode mode = ImportMode::kMerge);

// The same from `file`; the sentence of a failure names the file.
ImportSummary ImportWordsFromFile(Dictionary& dictionary, const std::filesystem::path& file,
                                  ImportMode mode = ImportMode::kMerge);

// 1204 as "1,204".
std::string WithThousands(std::int64_t value);

}  // namespace nq
