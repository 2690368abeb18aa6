#pragma once

#include <filesystem>
#include <string>

#include "dictionary/dictionary.h"

namespace nq {

// The user's dictionary file and the factory dictionary it starts from. Opening makes
// sure the user keeps a working dictionary and loses nothing:
// - a missing file is made as a copy of the factory dictionary, readable by the user
//   only;
// - a file that cannot be opened or fails SQLite's quick integrity check is moved aside
//   (renamed with the time, never deleted) and a fresh copy takes its place;
// - a file or folder that cannot be written is opened read-only, so typing goes on.
class DictionaryFile {
  public:
    // What opening did; `message` is one sentence for the user, empty when all went
    // as usual.
    struct Outcome {
        bool opened = false;
        bool readOnly = false;
        std::string message;
        // Where a damaged file was moved, when one was.
        std::filesystem::path movedTo;
        // The user's file was held by another program (an import, a learning run): it is
        // sound as far as anyone knows, and may be opened once it frees.
        bool busy = false;
    };

    DictionaryFile(std::filesystem::path userFile, std::filesystem::path factoryFile);

    Outcome Open(Dictionary& dictionary) const;

    const std::filesystem::path& UserFile() const { return userFile; }
    const std::filesystem::path& FactoryFile() const { return factoryFile; }

  private:
    Outcome OpenExisting(Dictionary& dictionary, bool writable) const;
    Outcome OpenFactoryReadOnly(Dictionary& dictionary, const std::string& why) const;
    // Copies the factory dictionary into place through a temporary file; on failure the
    // reason, else empty text.
    std::string CopyFactory() const;
    // Renames the damaged file and its journals; the new name, or empty on failure with
    // the reason in `why`.
    std::filesystem::path MoveAside(std::string& why) const;
    bool FolderWritable() const;

    std::filesystem::path userFile;
    std::filesystem::path factoryFile;
};

}  // namespace nq
