#pragma once

#include <filesystem>

namespace nq {

// The user's files and the ones installed with the program.
struct ProgramFiles {
    std::filesystem::path settingsFile;
    std::filesystem::path dictionaryFile;
    // The dictionary the user's starts from, installed with the program.
    std::filesystem::path factoryDictionaryFile;
    // The user's own additions to the windows without clipboard extras (may be missing).
    std::filesystem::path windowClassesFile;
    // Where the program's log goes besides the standard error; none: the standard error
    // alone.
    std::filesystem::path logFile{};
};

}  // namespace nq
