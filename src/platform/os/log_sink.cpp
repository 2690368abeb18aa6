#include "platform/log_sink.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace nq {

namespace {

constexpr std::array<std::string_view, 3> kTraceNames{"keys", "text", "words"};

// The kinds NUMQUILL_TRACE names, read once: the switch is the environment's.
unsigned TraceMask() {
    static const unsigned mask = [] {
        const char* value = std::getenv("NUMQUILL_TRACE");
        if (value == nullptr) {
            return 0U;
        }
        const std::string_view names(value);
        if (names == "all") {
            return ~0U;
        }
        unsigned bits = 0;
        std::size_t from = 0;
        while (from <= names.size()) {
            const std::size_t comma = std::min(names.find(',', from), names.size());
            const std::string_view name = names.substr(from, comma - from);
            for (std::size_t i = 0; i < kTraceNames.size(); ++i) {
                if (name == kTraceNames[i]) {
                    bits |= 1U << i;
                }
            }
            from = comma + 1;
        }
        return bits;
    }();
    return mask;
}

void Write(const std::string& text) {
    // One write per line, so that lines of several sources do not interleave.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void LogLine(std::string_view line) {
    Write("numquill: " + std::string(line) + "\n");
}

bool Tracing(Trace kind) {
    return (TraceMask() & (1U << static_cast<unsigned>(kind))) != 0;
}

void TraceLine(Trace kind, std::string_view line) {
    if (!Tracing(kind)) {
        return;
    }
    // Milliseconds on a steady clock: the gaps between lines are what a trace shows.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    Write("numquill: " + std::to_string(ms) + " [" +
          std::string(kTraceNames[static_cast<std::size_t>(kind)]) + "] " + std::string(line) +
          "\n");
}

}  // namespace nq
