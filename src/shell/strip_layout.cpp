/*
 * Shortens candidate words to the width of the strip, dropping whole UTF-8 characters from the
 * end, and flags the marked word by its index.
 */
#include "shell/strip_layout.h"

namespace nq {

namespace {

// Where the UTF-8 character before `end` starts.
std::size_t PreviousCharacter(const std::string& text, std::size_t end) {
    // Continuation bytes have the top bits 10. For "é" (C3 A9) and end 2, the loop passes A9 and
    // the function returns 0, the place of C3.
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) {
        --end;
    }
    return end > 0 ? end - 1 : 0;
}

std::string CutToWidth(const std::string& word, int maxWidth,
                       const std::function<int(const std::string&)>& measure) {
    if (measure(word) <= maxWidth) {
        return word;
    }
    // Never split a character: the cut falls on character starts only.
    std::size_t end = word.size();
    while (end > 0) {
        end = PreviousCharacter(word, end);
        std::string cut = word.substr(0, end) + StripLayout::kEllipsis;
        // The ellipsis is measured along with the rest. At end 0 it is returned alone, even when
        // it is too wide itself.
        if (measure(cut) <= maxWidth || end == 0) {
            return cut;
        }
    }
    return StripLayout::kEllipsis;
}

}  // namespace

std::vector<StripWord> StripLayout::Words(const std::vector<std::string>& words, int marked,
                                          int maxWidth,
                                          const std::function<int(const std::string&)>& measure) {
    std::vector<StripWord> strip;
    strip.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A marked index outside the list, such as -1, marks no word.
        strip.push_back({CutToWidth(words[i], maxWidth, measure), static_cast<int>(i) == marked});
    }
    return strip;
}

}  // namespace nq
