/*
 * Compares two accounts of the field's text, one stored by Reset and one given to Check, to find a
 * word committed twice. Caret positions count characters while strings count bytes, so ByteOf and
 * CharCount convert between the two.
 */
#include "frontends/ibus/doubled_commit_watch.h"

namespace nq {

namespace {

bool IsLead(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The byte where character `chars` of `text` begins; npos past its end.
std::size_t ByteOf(const std::string& text, int chars) {
    std::size_t at = 0;
    for (int i = 0; i < chars; ++i) {
        if (at >= text.size()) {
            return std::string::npos;
        }
        ++at;
        while (at < text.size() && !IsLead(text[at])) {
            ++at;
        }
    }
    // The end of the text is a valid position: "é" is two bytes, so 1 gives 2, and 2 gives npos.
    return at;
}

int CharCount(const std::string& text) {
    int count = 0;
    for (char c : text) {
        count += IsLead(c) ? 1 : 0;
    }
    return count;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void DoubledCommitWatch::Reset(const std::optional<Surrounding>& around,
                               const std::string& preedit) {
    watching = false;
    if (!around || preedit.empty()) {
        return;
    }
    const std::size_t caret = ByteOf(around->text, around->cursor);
    if (caret == std::string::npos || !EndsWith(around->text.substr(0, caret), preedit)) {
        return;
    }
    watching = true;
    text = around->text;
    word = preedit;
}

int DoubledCommitWatch::Check(const Surrounding& now) {
    if (!watching) {
        return 0;
    }
    if (now.text == text) {
        return 0;  // the caret alone moved: the second copy may still come
    }
    watching = false;
    const std::size_t caret = ByteOf(now.text, now.cursor);
    if (caret == std::string::npos || caret < word.size()) {
        return 0;
    }
    const std::size_t start = caret - word.size();
    // With "the cat" stored and the word "cat", "the catcat" with the caret at 10 gives start 7;
    // cutting bytes 7 to 10 leaves "the cat", so the result is 3.
    if (now.text.compare(start, word.size(), word) != 0 ||
        now.text.substr(0, start) + now.text.substr(caret) != text) {
        return 0;
    }
    return CharCount(word);
}

}  // namespace nq
