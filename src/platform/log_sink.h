#pragma once

#include <string_view>

namespace nq {

// One line for whoever looks into what the program did: where something failed and was
// dropped so that typing could go on. Standard error on every platform, always.
void LogLine(std::string_view line);

// What a user or developer can switch on to follow a key through the program, by kind:
// NUMQUILL_TRACE names the kinds, comma-separated ("keys,text", or "all"). Off by default.
//   keys  every key event the program sees, and what it did with it
//   text  every change the engines make to the text in front, and every read of it
//   words every word the dictionary is asked to add or raise
enum class Trace { Keys, Text, Words };
bool Tracing(Trace kind);
// A trace line, written only when its kind is on.
void TraceLine(Trace kind, std::string_view line);

}  // namespace nq
