// Any bytes as a words file, with and without its header line: reading never crashes,
// never holds a line past its limit, and the import either refuses the file whole or
// adds exactly the words it counts, each stored as it can be typed and keyed as the
// program keys it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "dictionary/dictionary.h"
#include "dictionary/dictionary_error.h"
#include "dictionary/words_file_reader.h"
#include "dictionary/words_import.h"
#include "fuzz_support.h"

namespace {

using nq::fuzz::Check;

// One dictionary for the whole run, in a temporary file.
struct Fixture : nq::fuzz::ScratchDictionary {
    Fixture() : ScratchDictionary("numquill-fuzz-words") {
        dictionary.InsertWord("hello", "49556", 10, 10);
        dictionary.InsertWord(",", "7", 41, 41);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture f;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Half the inputs get the header, so that the lines themselves are reached.
    const std::string text =
        (size % 2 == 0 ? nq::WordsFileReader::Header() + "\n" : std::string()) + bytes;

    {
        std::istringstream in(text);
        nq::WordsFileReader reader(in);
        if (reader.ReadHeader().empty()) {
            std::int64_t last = 1;
            while (const auto line = reader.Next()) {
                Check(line->number > last);
                last = line->number;
                Check(line->word.size() <= nq::WordsFileReader::kMaxLineBytes);
                if (line->problem.empty()) {
                    Check(line->priority >= 0 &&
                          line->priority <= nq::WordsFileReader::kMaxPriority);
                    Check(nq::IsUtf8(line->word));
                    Check(line->word.find('\t') == std::string::npos);
                }
            }
        }
    }

    const auto before = f.dictionary.WordCount();
    std::istringstream in(text);
    try {
        const nq::ImportSummary summary = nq::ImportWords(f.dictionary, in);
        Check(f.dictionary.WordCount() == before + summary.added);
        Check(summary.added <= summary.merged);
    } catch (const nq::DictionaryError&) {
        Check(f.dictionary.WordCount() == before);  // refused whole
    }
    const auto hello = f.dictionary.FindWord("hello");
    Check(hello && hello->key == "49556" && hello->priority >= 10);
    return 0;
}
