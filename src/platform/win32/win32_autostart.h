#pragma once

#include <optional>
#include <string>

#include "platform/autostart.h"

namespace nq::win32 {

// Starting with Windows: a string value under the current user's Run key, holding
// the program's path in double quotes (so that a path with blanks starts it).
class Win32Autostart : public Autostart {
  public:
    static constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

    bool SetRunValue(const std::string& name, const std::string& command) override;
    bool DeleteRunValue(const std::string& name) override;
    // The value as stored; nothing when it does not exist.
    std::optional<std::string> RunValue(const std::string& name) const;

    // The command line for a program path: the path in double quotes.
    static std::string Quoted(const std::string& path);
};

}  // namespace nq::win32
