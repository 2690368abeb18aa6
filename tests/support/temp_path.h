#pragma once

#include <filesystem>
#include <string_view>

namespace nq::test {

// Windows keeps no owner, group and other bits: a file has only a read-only flag, and a
// folder's says nothing about writing into it. Tests of those bits run where they exist.
#ifdef _WIN32
inline constexpr bool kPermissionBits = false;
#else
inline constexpr bool kPermissionBits = true;
#endif

// Makes a new folder, named `prefix` and a random part, under the system's temporary folder.
std::filesystem::path MakeTempFolder(std::string_view prefix);

// Removes `folder` with everything in it, giving back first the write rights that tests
// took away (Windows deletes no read-only file, Linux nothing in a read-only folder).
void RemoveTempFolder(const std::filesystem::path& folder);

// The permission bits of a file or folder (0600, 0755, ...).
unsigned ModeBits(const std::filesystem::path& path);

}  // namespace nq::test
