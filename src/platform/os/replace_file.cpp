/*
 * Replaces a whole file: it resolves links to the real target, makes the missing folders and hands
 * the contents to a FileReplacement. The first step that fails ends the work and supplies the
 * reason.
 */
#include <vector>

#include "platform/os/file_names.h"
#include "platform/safe_file.h"

namespace nq {
namespace fs = std::filesystem;
namespace {

// Bounds the walk, so that links pointing at each other cannot keep it going for ever.
constexpr int kMaxLinkHops = 40;

fs::path FollowLinks(fs::path file) {
    std::error_code ec;
    for (int hop = 0; hop < kMaxLinkHops && fs::is_symlink(fs::symlink_status(file, ec)); ++hop) {
        const fs::path target = fs::read_symlink(file, ec);
        if (ec) {
            break;
        }
        // A relative link counts from the folder of the link: /a/b/x pointing to ../c/y becomes
        // /a/b/../c/y.
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

}  // namespace

bool CreateFolders(const fs::path& folder, std::error_code& ec) {
    ec.clear();
    std::vector<fs::path> missing;
    // Climbs from the folder to the nearest level that exists, collecting the missing ones deepest
    // first.
    for (fs::path level = folder; !level.empty(); level = level.parent_path()) {
        const fs::file_status status = fs::status(level, ec);
        if (status.type() != fs::file_type::not_found) {
            if (ec) {
                return false;
            }
            break;
        }
        ec.clear();
        missing.push_back(level);
        // A root is its own parent, so the climb would not end there by itself.
        if (level == level.parent_path()) {
            break;
        }
    }
    // Parents come before children. Levels that existed at the climb are not in the list and keep
    // their rights.
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
        if (!fs::create_directory(*level, ec) && ec) {
            return false;
        }
        fs::permissions(*level, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec) {
            return false;
        }
    }
    if (!fs::is_directory(folder, ec)) {
        if (!ec) {
            ec = std::make_error_code(std::errc::not_a_directory);
        }
        return false;
    }
    return true;
}

bool ReplaceFile(const fs::path& file, std::string_view contents, fs::perms perms,
                 std::string& reason) {
    const fs::path target = FollowLinks(file);
    const fs::path folder = target.parent_path();
    std::error_code ec;
    if (!folder.empty() && !CreateFolders(folder, ec)) {
        reason = "the folder " + os::Quoted(folder) + " could not be made (" + ec.message() + ")";
        return false;
    }
    FileReplacement replacement(target, perms);
    if (replacement.Write(contents) && replacement.Commit()) {
        return true;
    }
    reason = replacement.Reason();
    return false;
}

}  // namespace nq
