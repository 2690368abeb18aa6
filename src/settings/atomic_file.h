#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace nq {

// Creates `folder` and those of its parents that are missing, each readable by the user only
// (the rule for folders made on the user's behalf). True when `folder` is a folder afterwards.
bool CreateFolders(const std::filesystem::path& folder, std::error_code& ec);

// Writes `contents` as the whole of `file`: into a new file beside it with the permissions
// `perms`, then renamed over the old one, so the file is always either the old one or the
// new one, never a part. A symbolic link is followed and its target replaced. Missing folders
// are created. On failure the old file is untouched, no new file remains, the result is false
// and `reason` tells what went wrong, as the end of a sentence.
bool ReplaceFile(const std::filesystem::path& file, std::string_view contents,
                 std::filesystem::perms perms, std::string& reason);

}  // namespace nq
