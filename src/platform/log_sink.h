#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace nq {

// One line for whoever looks into what the program did: where something failed and was
// dropped so that typing could go on. Always written: to the standard error, and to the
// log file once one is set.
void LogLine(std::string_view line);

// What a user or developer can switch on to follow a key through the program, by kind,
// each off by default: NUMQUILL_TRACE or the command line's --trace=KINDS names them,
// comma-separated ("keys,text", or "all"). Nothing the user typed is written unless
// "keys" or "text" is on.
//   keys  every key event the program sees, and what it did with it
//   text  every change the engines make to the text in front, and every read of it
//   words every word the dictionary is asked to add
enum class Trace { Keys, Text, Words };
bool Tracing(Trace kind);
// A trace line, written only when its kind is on.
void TraceLine(Trace kind, std::string_view line);
// Whether `kinds` names trace kinds only (as NUMQUILL_TRACE and --trace take them).
bool ValidTraceKinds(std::string_view kinds);
// Switches on the kinds named, in place of NUMQUILL_TRACE's (the command line's choice).
void SetTraceKinds(std::string_view kinds);

// The log file, beside the standard error from now on: appended to, and when it grows
// past kLogFileCap it becomes FILE.1 (replacing the one before) and a new one starts.
// Nothing when its folder cannot be made or the file not opened: the standard error
// still has every line. An empty path: no file from now on.
inline constexpr std::uintmax_t kLogFileCap = 1024 * 1024;
void LogToFile(const std::filesystem::path& file);

}  // namespace nq
