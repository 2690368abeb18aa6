#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/dictionary.h"

namespace nq::test {

// The factory dictionary that the build made.
std::filesystem::path FactoryDictionary();

// A folder of its own under the system's temporary folder, removed with everything
// in it at the end of the scope.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

  private:
    std::filesystem::path path;
};

// A dictionary file in a temporary folder: a copy of the factory dictionary, or a small
// one made of the given words (word, priority) in that order, each keyed as the
// program keys it.
class TempDictionary {
  public:
    using Words = std::vector<std::pair<std::string, int>>;

    TempDictionary();
    explicit TempDictionary(const Words& words);

    const std::filesystem::path& File() const { return file; }
    const std::filesystem::path& Folder() const { return folder.Path(); }
    // Opens the file for reading and writing into `dictionary`.
    void OpenInto(Dictionary& dictionary) const;

  private:
    TempFolder folder;
    std::filesystem::path file;
};

}  // namespace nq::test
