#pragma once

#include <string>

namespace nq {

// The completion mark in a predicted text: letters before it were typed, letters
// after it are the proposed rest of the word.
inline constexpr char kCompletionMark = '\t';

// Text without leading and trailing spaces (code 32 only).
std::string TrimSpaces(const std::string& text);

// A predicted text as the target shows it: without its completion marks.
std::string WithoutMarks(std::string text);

}  // namespace nq
