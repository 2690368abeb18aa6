/*
 * Gives a test a scratch folder that lasts as long as its object, and reads and writes whole files
 * byte for byte.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_path.h"

namespace nq::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() : root(MakeTempFolder("numquill-")) {}
    // A copy would remove the same folder a second time.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { RemoveTempFolder(root); }

    std::filesystem::path operator/(const std::filesystem::path& name) const { return root / name; }
    const std::filesystem::path& Path() const { return root; }

  private:
    std::filesystem::path root;
};

// A file that can't be opened gives an empty string.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream closes at the end of the statement, so the bytes can be read back at once.
inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace nq::test
