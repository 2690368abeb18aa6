#pragma once

#include <filesystem>

namespace nq::win32 {

// The running program's file, from GetModuleFileNameW.
std::filesystem::path ExecutablePath();

// The user's own files: %APPDATA%\Numquill (the program's folder under Program Files
// is not writable). Empty when Windows names no such folder.
std::filesystem::path UserFolder();

}  // namespace nq::win32
