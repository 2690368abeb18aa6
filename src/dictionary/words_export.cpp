/*
 * Turns the user's words and the word pairs into tab-separated lines that WordsFileReader can read
 * back. ExportWords writes header, words and pairs to a stream; ExportWordsToFile checks the
 * folder, runs ExportWords into memory and hands the finished text to ReplaceFile.
 */
#include "dictionary/words_export.h"

#include <sstream>
#include <string>

#include "dictionary/dictionary_error.h"
#include "dictionary/word_state.h"
#include "dictionary/words_file_reader.h"
#include "platform/safe_file.h"

namespace nq {

std::int64_t ExportWords(Dictionary& dictionary, std::ostream& out) {
    out << WordsFileReader::Header() << '\n';
    std::int64_t count = 0;
    dictionary.ForEachUserWord([&](const FoundWord& word) {
        out << word.word << '\t' << word.priority << '\t' << StateName(StateOf(word)) << '\n';
        // Only words are counted; the pair lines below do not add to the result.
        ++count;
    });
    // The pairs after the words: importing them finds every word they name.
    dictionary.ForEachPair(
        [&](const std::string& previous, const std::string& word, std::int64_t pairCount) {
            // Four fields ending in a fixed mark tell a pair from a word line, which has three.
            out << previous << '\t' << word << '\t' << pairCount << '\t'
                << WordsFileReader::kPairMark << '\n';
        });
    return count;
}

std::int64_t ExportWordsToFile(Dictionary& dictionary, const std::filesystem::path& file) {
    // The user names the file: a folder missing there is a mistake, not one to make.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    // Given an error code, is_directory does not throw; a folder that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        throw DictionaryError("The words could not be written to " + file.string() +
                              ": the folder " + folder.string() + " does not exist.");
    }
    // Collected in memory first: if reading the dictionary throws, the existing file has not been
    // touched.
    std::ostringstream text;
    const std::int64_t count = ExportWords(dictionary, text);
    std::string reason;
    if (!ReplaceFile(file, text.str(),
                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                     reason)) {
        throw DictionaryError("The words could not be written to " + file.string() + ": " + reason +
                              ".");
    }
    return count;
}

}  // namespace nq
