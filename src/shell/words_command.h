#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

#include "dictionary/words_import.h"

namespace nq {

// `numquill --export-words FILE` and `numquill --import-words FILE`: what the user changed
// in the dictionary written to a words file, or a words file merged into the dictionary
// (or restored over it).
// They need no display and may run while another copy of Numquill runs (the dictionary
// file is shared through SQLite's locks; the running copy sees the words at its next
// word). The outcome is one sentence on `out`; a failure is a sentence on `err` and a
// non-zero status.
struct WordsCommand {
    static constexpr std::string_view kExport = "--export-words";
    static constexpr std::string_view kImport = "--import-words";

    std::filesystem::path dictionaryFile;
    std::filesystem::path factoryFile;

    static bool IsWordsOption(std::string_view option) {
        return option == kExport || option == kImport;
    }
    // `mode`: how an import meets the dictionary (--replace, --replace-all).
    int Run(std::string_view option, const std::filesystem::path& file, std::ostream& out,
            std::ostream& err, ImportMode mode = ImportMode::kMerge) const;
};

}  // namespace nq
