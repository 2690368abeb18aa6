/*
 * Gives a test a folder of its own for as long as a TempFolder lives, and reads and writes whole
 * files as raw bytes, without any change of line ends.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace nq::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "numquill-XXXXXX").string();
        // mkdtemp puts the new name over the six X in the buffer, so it needs a string it may
        // change.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        root = pattern;
    }
    // A copy would remove the same folder a second time, and while the first owner still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        // A destructor must not throw, so errors go here and are dropped.
        std::error_code ec;
        // Tests may leave read-only folders behind.
        std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // A folder is visited before it is entered, so it gets its permissions in time. Links
            // are left out, since the change would reach what they point to.
            if (it->is_directory(ec) && !it->is_symlink(ec)) {
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
            }
        }
        std::filesystem::remove_all(root, ec);
    }

    std::filesystem::path operator/(const std::filesystem::path& name) const { return root / name; }
    const std::filesystem::path& Path() const { return root; }

  private:
    std::filesystem::path root;
};

// A file that cannot be opened gives an empty string.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace nq::test
