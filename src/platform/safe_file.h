#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace nq {

// The user's files are replaced whole or not at all: a new file is written beside the
// target, flushed to disk and then renamed over it, so the target is always either the old
// file or the new one. Each platform implements this the safe way it has (src/platform/os).

// A new file beside `target`, under a name nobody else uses, that takes the target's place
// on Commit. Until then the target is untouched; a replacement dropped without Commit (or
// whose Commit failed) removes its new file.
class FileReplacement {
  public:
    // The target's folder must exist. Where the platform has permission bits the new file
    // gets exactly `perms`, from the moment it exists.
    FileReplacement(const std::filesystem::path& target, std::filesystem::perms perms);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False once a step failed; Reason() then tells what went wrong, as the end of a
    // sentence ("writing the new file failed (No space left on device)").
    bool Ok() const;
    const std::string& Reason() const;

    bool Write(std::string_view bytes);
    // Flushes the new file to disk and renames it over the target.
    bool Commit();

  private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

// Creates `folder` and those of its parents that are missing, each readable by the user only
// (the rule for folders made on the user's behalf). True when `folder` is a folder afterwards.
bool CreateFolders(const std::filesystem::path& folder, std::error_code& ec);

// Writes `contents` as the whole of `file` through a FileReplacement. A symbolic link is
// followed and its target replaced; missing folders are created. On failure the old file is
// untouched, no new file remains, the result is false and `reason` tells what went wrong, as
// the end of a sentence.
bool ReplaceFile(const std::filesystem::path& file, std::string_view contents,
                 std::filesystem::perms perms, std::string& reason);

// Creates `file`, which must not exist yet, empty and readable by its owner only. False
// with the reason (the end of a sentence) when it cannot.
bool CreateOwnerOnlyFile(const std::filesystem::path& file, std::string& reason);

// Whether this process may change `path`: write a file, or create and rename files in a
// folder.
bool IsWritable(const std::filesystem::path& path);

// Makes the renames done in `folder` durable, where the platform needs that asked for.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace nq
