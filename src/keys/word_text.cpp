/*
 * Strips characters from words: spaces at the ends, or completion marks anywhere.
 */
#include "keys/word_text.h"

#include <algorithm>

namespace nq {

std::string TrimSpaces(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    // Empty or all-space text ends here, so the search for `last` always succeeds.
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string WithoutMarks(std::string text) {
    std::erase(text, kCompletionMark);
    return text;
}

}  // namespace nq
