#include "platform/log_sink.h"

#include <cstdio>
#include <string>

namespace nq {

void LogLine(std::string_view line) {
    // One write per line, so that lines of several sources do not interleave.
    const std::string text = "numquill: " + std::string(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace nq
