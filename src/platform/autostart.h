#pragma once

#include <string>

namespace nq {

// The per-user entry that starts the program with the desktop session.
class Autostart {
  public:
    virtual ~Autostart() = default;
    // Writes (or rewrites) the entry `name` that runs `command`; false on failure.
    virtual bool SetRunValue(const std::string& name, const std::string& command) = 0;
    // Removes the entry; a missing entry is not an error.
    virtual bool DeleteRunValue(const std::string& name) = 0;
};

}  // namespace nq
