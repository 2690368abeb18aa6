#pragma once

#include <string_view>

namespace nq {

// One line for whoever looks into what the program did: where something failed and was
// dropped so that typing could go on. Standard error on every platform.
void LogLine(std::string_view line);

}  // namespace nq
