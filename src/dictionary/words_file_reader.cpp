/*
 * Reads a words file line by line into words, pairs or described problems. ReadHeader must come
 * first, since it consumes the line that Next would otherwise parse as a word. Next fetches lines
 * through ReadLine, which keeps the line count, and hands them to Parse, which sends pair lines on
 * to ParsePair. A bad line comes back with its number and problem, so the caller can carry on with
 * the one after it.
 */
#include "dictionary/words_file_reader.h"

#include <charconv>

namespace nq {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::string WordsFileReader::Header() {
    return std::string(kHeaderPrefix) + std::to_string(kFormat);
}

// Takes bytes straight from the stream buffer, so a line without an end cannot grow past
// kMaxLineBytes in memory. Returns whether any byte was read: a last line without a newline still
// counts, while a newline at the end of the file adds no empty line after it.
bool WordsFileReader::ReadLine(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr || !in.good()) {
        return false;
    }
    bool any = false;
    for (;;) {
        int c = 0;
        try {
            c = buffer->sbumpc();
        } catch (...) {
            // badbit sets a broken read apart from a normal end, which sets eofbit.
            in.setstate(std::ios::badbit);
            return false;
        }
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            break;
        }
        any = true;
        if (c == '\n') {
            break;
        }
        if (line.size() < kMaxLineBytes) {
            line.push_back(static_cast<char>(c));
        } else {
            tooLong = true;  // the rest of the line is read and dropped
        }
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();  // written on Windows
    }
    if (any) {
        ++lineNumber;
    }
    return any;
}

std::string WordsFileReader::ReadHeader() {
    std::string line;
    bool tooLong = false;
    if (!ReadLine(line, tooLong)) {
        return ReadFailed() ? "could not be read" : "is empty, not a Numquill words file";
    }
    std::string_view text = line;
    // Some editors put this mark in front of UTF-8 text; left in place, it would hide the prefix.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    if (tooLong || text.substr(0, kHeaderPrefix.size()) != kHeaderPrefix) {
        return "is not a Numquill words file (its first line should read \"" + Header() + "\")";
    }
    text.remove_prefix(kHeaderPrefix.size());
    int format = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), format);
    // The number must fill the rest of the line: 1x leaves text over, an overflowing number sets
    // error, and 0 is below the first format.
    if (error != std::errc() || end != text.data() + text.size() || format < 1) {
        return "is not a Numquill words file (its first line should read \"" + Header() + "\")";
    }
    if (format > kFormat) {
        return "was written by a newer Numquill (format " + std::to_string(format) +
               "); this one reads format " + std::to_string(kFormat);
    }
    return {};
}

std::optional<WordsFileReader::Line> WordsFileReader::Next() {
    std::string text;
    bool tooLong = false;
    while (ReadLine(text, tooLong)) {
        if (tooLong) {
            Line line;
            line.number = lineNumber;
            line.problem = "is too long";
            return line;
        }
        // Empty lines are skipped but still counted, so the reported numbers match the file.
        if (!text.empty()) {
            return Parse(text, lineNumber);
        }
    }
    return std::nullopt;
}

WordsFileReader::Line WordsFileReader::Parse(std::string_view text, std::int64_t number) {
    Line line;
    line.number = number;
    if (!IsUtf8(text)) {
        line.problem = "is not UTF-8 text";
        return line;
    }
    const auto firstTab = text.find('\t');
    // A missing tab passes npos on to the later ones, so finding thirdTab proves that the two
    // before it exist.
    const auto secondTab =
        firstTab == std::string_view::npos ? firstTab : text.find('\t', firstTab + 1);
    const auto thirdTab =
        secondTab == std::string_view::npos ? secondTab : text.find('\t', secondTab + 1);
    if (thirdTab != std::string_view::npos && text.substr(thirdTab + 1) == kPairMark) {
        return ParsePair(text, line);
    }
    // A word line needs exactly two tabs. In Paris, tab, 12, tab, added they stand at 5 and 8, so
    // the priority is two characters from 6 and the state begins at 9.
    if (secondTab == std::string_view::npos ||
        text.find('\t', secondTab + 1) != std::string_view::npos) {
        line.problem = "does not hold three fields (word, priority, state) apart by tabs";
        return line;
    }
    const std::string_view word = text.substr(0, firstTab);
    const std::string_view priority = text.substr(firstTab + 1, secondTab - firstTab - 1);
    const std::string_view state = text.substr(secondTab + 1);
    std::int64_t value = -1;
    const auto [end, error] =
        std::from_chars(priority.data(), priority.data() + priority.size(), value);
    // from_chars stops at the first character that is no digit, so its end is checked too: 12a is
    // refused, not read as 12.
    if (priority.empty() || error != std::errc() || end != priority.data() + priority.size() ||
        value < 0 || value > kMaxPriority) {
        line.problem =
            "has no valid priority (a whole number from 0 to " + std::to_string(kMaxPriority) + ")";
        return line;
    }
    const auto named = StateNamed(state);
    if (!named) {
        line.problem = "has an unknown state (added, changed, blocked or factory)";
        return line;
    }
    line.word = std::string(word);
    line.priority = value;
    line.state = *named;
    return line;
}

// Relies on Parse having found three tabs, so the searches are not checked again. A good pair puts
// its first word in `word`, the second in `next` and the count in `priority`; isPair, set here
// only on success, tells the reader of the line which meaning applies.
WordsFileReader::Line WordsFileReader::ParsePair(std::string_view text, Line line) {
    const auto firstTab = text.find('\t');
    const auto secondTab = text.find('\t', firstTab + 1);
    const auto thirdTab = text.find('\t', secondTab + 1);
    const std::string_view previous = text.substr(0, firstTab);
    const std::string_view next = text.substr(firstTab + 1, secondTab - firstTab - 1);
    const std::string_view count = text.substr(secondTab + 1, thirdTab - secondTab - 1);
    std::int64_t value = -1;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
    if (previous.empty() || next.empty()) {
        line.problem = "is a pair without its two words";
    } else if (count.empty() || error != std::errc() || end != count.data() + count.size() ||
               value < 1 || value > kMaxPriority) {
        line.problem =
            "has no valid count (a whole number from 1 to " + std::to_string(kMaxPriority) + ")";
    } else {
        line.isPair = true;
        line.word = std::string(previous);
        line.next = std::string(next);
        line.priority = value;
    }
    return line;
}

}  // namespace nq
