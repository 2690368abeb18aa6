#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/word_state.h"
#include "platform/utf8_text.h"  // IsUtf8, which the reader applies to every line

namespace nq {

// Reads a words file: plain UTF-8 text, one line naming the format and its version
// ("# Numquill words, format 2"), then one word a line as `word<TAB>priority<TAB>state`.
// Format 2 adds word pairs, after the words, one a line as
// `previous word<TAB>word<TAB>count<TAB>pair`; files of format 1 read as before.
// Any bytes may come: a line that is not such a row is reported with its number and the
// reason, and a line longer than kMaxLineBytes is never held whole in memory.
class WordsFileReader {
  public:
    static constexpr std::string_view kHeaderPrefix = "# Numquill words, format ";
    static constexpr int kFormat = 2;
    static constexpr std::string_view kPairMark = "pair";
    static constexpr std::size_t kMaxLineBytes = 1024;
    static constexpr std::int64_t kMaxPriority = 1'000'000'000'000;

    // One line after the header: a word with its priority and state, or a pair (`next`
    // followed `word` `priority` times), or, when `problem` is not empty, why the line
    // cannot be used ("is too long", to follow "line 17 ").
    struct Line {
        std::int64_t number = 0;
        std::string word;
        std::int64_t priority = 0;
        WordState state = WordState::kAdded;
        bool isPair = false;
        std::string next;
        std::string problem;
    };

    static std::string Header();

    explicit WordsFileReader(std::istream& in) : in(in) {}

    // Reads the first line: empty text when it names this format, else the end of a
    // sentence telling why the file cannot be read ("is not a Numquill words file").
    std::string ReadHeader();
    // The next line that is not empty; none at the end of the file.
    std::optional<Line> Next();
    // The stream failed (not only ended) while it was read.
    bool ReadFailed() const { return in.bad(); }

  private:
    // The next line without its end; false at the end of the file. `tooLong` tells that
    // the line was cut at kMaxLineBytes.
    bool ReadLine(std::string& line, bool& tooLong);
    static Line Parse(std::string_view text, std::int64_t number);
    static Line ParsePair(std::string_view text, Line line);

    std::istream& in;
    std::int64_t lineNumber = 0;
};

}  // namespace nq
