/*
 * Replaces a file so that readers see either the old contents or the new, not a half-written mix.
 * ReplaceFile follows links to the real target, makes missing folders, writes a temporary file and
 * renames it over the target. Until that rename the old file is untouched; on a failure TempFile
 * removes the temporary one and reason says what went wrong.
 */
#include "settings/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace nq {
namespace fs = std::filesystem;
namespace {

constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 16;

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

std::string ErrorText(int error) {
    return error != 0 ? std::generic_category().message(error) : "input/output error";
}

// Renaming over a link would replace the link and leave its target as it was, so the end of the
// chain is looked up first. The hop limit ends a loop of links.
fs::path FollowLinks(fs::path file) {
    std::error_code ec;
    for (int hop = 0; hop < kMaxLinkHops && fs::is_symlink(fs::symlink_status(file, ec)); ++hop) {
        const fs::path target = fs::read_symlink(file, ec);
        if (ec) {
            break;
        }
        // A relative target counts from the link's own folder: /a/b/link to ../c/f becomes
        // /a/b/../c/f.
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

std::string RandomSuffix() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;
    std::string suffix;
    // Eight hex digits, lowest four bits first: 0x2f gives f2000000.
    for (unsigned bits = random(), i = 0; i < 8; ++i, bits >>= 4) {
        suffix += kDigits[bits & 15];
    }
    return suffix;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The new file beside the target; removed again unless it took the target's place.
struct TempFile {
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        stream.reset();
        if (!path.empty()) {
            std::error_code ec;
            fs::remove(path, ec);
        }
    }

    fs::path path;
    std::unique_ptr<std::FILE, FileCloser> stream;
};

}  // namespace

bool CreateFolders(const fs::path& folder, std::error_code& ec) {
    ec.clear();
    std::vector<fs::path> missing;
    // Climbs to the nearest existing level and notes the missing ones, deepest first. For
    // /home/u/.config/numquill with only /home/u there, the reverse loop makes .config before
    // numquill.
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
        // The root is its own parent; without this stop the climb would not end.
        if (level == level.parent_path()) {
            break;
        }
    }
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
        if (!fs::create_directory(*level, ec) && ec) {
            return false;
        }
        fs::permissions(*level, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec) {
            return false;
        }
    }
    // Also catches a plain file of that name, at which the climb stopped because it exists.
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
        reason = "the folder " + Quoted(folder) + " could not be made (" + ec.message() + ")";
        return false;
    }

    // A name nobody else uses, created only if it does not exist yet.
    TempFile temp;
    for (int attempt = 0; attempt < kNameAttempts && !temp.stream; ++attempt) {
        // In the target's own folder, because a rename cannot cross file systems.
        const fs::path name = folder / ("." + target.filename().string() + "." + RandomSuffix());
        errno = 0;
        // The x makes fopen fail with EEXIST when the name exists, and only that clash is worth
        // another try. The path is set after success, so TempFile cannot remove someone else's
        // file.
        temp.stream.reset(std::fopen(name.string().c_str(), "wbx"));
        if (temp.stream) {
            temp.path = name;
        } else if (errno != EEXIST) {
            reason = "no new file can be made in the folder " +
                     Quoted(folder.empty() ? "." : folder) + " (" + ErrorText(errno) + ")";
            return false;
        }
    }
    if (!temp.stream) {
        reason = "no free name for a new file was found in the folder " + Quoted(folder);
        return false;
    }
    // Before anything is written. Standard C++ cannot create a file with given permissions, so
    // the empty file has the default ones for a moment; in a folder made here (0700) nobody
    // else can reach it even then.
    fs::permissions(temp.path, perms, fs::perm_options::replace, ec);
    if (ec) {
        reason = "the permissions of the new file could not be set (" + ec.message() + ")";
        return false;
    }

    errno = 0;
    bool written =
        std::fwrite(contents.data(), 1, contents.size(), temp.stream.get()) == contents.size() &&
        std::fflush(temp.stream.get()) == 0;
    // fclose stands first so that it runs even after a failed write; it can also report an error
    // of its own. release keeps TempFile from closing the stream again.
    written = std::fclose(temp.stream.release()) == 0 && written;
    if (!written) {
        reason = "writing the new file failed (" + ErrorText(errno) + ")";
        return false;
    }

    fs::rename(temp.path, target, ec);
    if (ec) {
        reason = "the new file could not take the place of " + Quoted(target) + " (" +
                 ec.message() + ")";
        return false;
    }
    temp.path.clear();
    return true;
}

}  // namespace nq
