#pragma once

#include <string>

namespace nq {

// The local date and time now, as "20261215-143000": a stamp for file names.
std::string LocalTimeStamp();

}  // namespace nq
