/*
 * Makes and removes the temporary folders of the tests, and reads permission bits. Removal first
 * walks the tree to restore rights, then deletes it, ignoring errors on the way.
 */
#include "support/temp_path.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace nq::test {

namespace fs = std::filesystem;

fs::path MakeTempFolder(std::string_view prefix) {
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder = base / (std::string(prefix) + std::to_string(random()));
        std::error_code ec;
        // False when the name is already taken, so an existing folder is never handed out; another
        // random name is tried.
        if (fs::create_directory(folder, ec)) {
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
            return folder;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

void RemoveTempFolder(const fs::path& folder) {
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code kind;
        // Changing rights follows a link and would touch its target, perhaps outside the folder.
        if (it->is_symlink(kind)) {
            continue;
        }
        // A folder gets its rights before the iterator steps on, which is when the walk enters it.
        const fs::perms rights = it->is_directory(kind)
                                     ? fs::perms::owner_all
                                     : fs::perms::owner_read | fs::perms::owner_write;
        std::error_code ignored;
        fs::permissions(it->path(), rights, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder, ec);
}

unsigned ModeBits(const fs::path& path) {
    std::error_code ec;
    return static_cast<unsigned>(fs::status(path, ec).permissions()) & 07777u;
}

}  // namespace nq::test
