#pragma once

#include <string>

namespace nq {

// The program's version: major "." minor ".0." revision.
inline std::string GetVer() {
    return std::to_string(NUMQUILL_VERSION_MAJOR) + "." + std::to_string(NUMQUILL_VERSION_MINOR) +
           ".0." + std::to_string(NUMQUILL_VERSION_REVISION);
}

}  // namespace nq
