#include "platform/log_sink.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace nq {

namespace {

constexpr std::array<std::string_view, 3> kTraceNames{"keys", "text", "words"};

// The kinds a list names; none when it names something else.
std::optional<unsigned> MaskOf(std::string_view names) {
    if (names == "all") {
        return ~0U;
    }
    unsigned bits = 0;
    std::size_t from = 0;
    while (from <= names.size()) {
        const std::size_t comma = std::min(names.find(',', from), names.size());
        const std::string_view name = names.substr(from, comma - from);
        const auto known = std::find(kTraceNames.begin(), kTraceNames.end(), name);
        if (known == kTraceNames.end()) {
            return std::nullopt;
        }
        bits |= 1U << static_cast<unsigned>(known - kTraceNames.begin());
        from = comma + 1;
    }
    return bits;
}

// The log's own state, the one piece of module state of the log: which kinds are on
// (from the environment unless the command line chose), and the file lines go to.
struct LogState {
    std::mutex lock;  // learning runs and imports log from their own threads
    std::atomic<unsigned> traceMask{[] {
        const char* value = std::getenv("NUMQUILL_TRACE");
        return value == nullptr ? 0U : MaskOf(value).value_or(0U);
    }()};
    std::filesystem::path file;
    std::ofstream out;
};

LogState& State() {
    static LogState state;
    return state;
}

// Past the cap the file makes way: FILE.1 keeps the lines before.
void RotateIfFull(LogState& state) {
    std::error_code ec;
    if (!state.out.is_open() || std::filesystem::file_size(state.file, ec) < kLogFileCap || ec) {
        return;
    }
    state.out.close();
    std::filesystem::path old = state.file;
    old += ".1";
    std::filesystem::rename(state.file, old, ec);
    state.out.open(state.file, std::ios::binary | std::ios::app);
}

void Write(const std::string& text) {
    LogState& state = State();
    const std::lock_guard<std::mutex> hold(state.lock);
    // One write per line, so that lines of several sources do not interleave.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    if (state.out.is_open()) {
        state.out << text;
        state.out.flush();
        RotateIfFull(state);
    }
}

}  // namespace

void LogLine(std::string_view line) {
    Write("numquill: " + std::string(line) + "\n");
}

bool Tracing(Trace kind) {
    return (State().traceMask & (1U << static_cast<unsigned>(kind))) != 0;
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

bool ValidTraceKinds(std::string_view kinds) {
    return MaskOf(kinds).has_value();
}

void SetTraceKinds(std::string_view kinds) {
    State().traceMask = MaskOf(kinds).value_or(0U);
}

void LogToFile(const std::filesystem::path& file) {
    LogState& state = State();
    const std::lock_guard<std::mutex> hold(state.lock);
    state.out.close();
    state.file = file;
    if (file.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    state.out.open(file, std::ios::binary | std::ios::app);
    RotateIfFull(state);
}

}  // namespace nq
