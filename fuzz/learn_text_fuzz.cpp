// Any bytes as a learned text, cut into blocks at places the input chooses: counting
// never crashes, gives the same words and counts however the text is cut, and every
// counted word is what cleanWord makes of a token (never empty, no separator in it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "learning/word_counts.h"

namespace {

using nq::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t step = data[0] % 13 + 1;  // the block size the text arrives in
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    nq::WordCounts whole(" \r\n");
    whole.Add(text);
    whole.Finish();
    nq::WordCounts cut(" \r\n");
    for (std::size_t at = 0; at < text.size(); at += step) {
        cut.Add(text.substr(at, step));
    }
    cut.Finish();

    Check(whole.Words().size() == cut.Words().size());
    Check(whole.Tokens() == cut.Tokens());
    for (std::size_t i = 0; i < whole.Words().size(); ++i) {
        const auto& a = whole.Words()[i];
        const auto& b = cut.Words()[i];
        Check(a.word == b.word && a.count == b.count && a.count > 0);
        Check(!a.word.empty() && a.word.find_first_of(" \r\n") == std::string::npos);
        Check(nq::cleanWord(a.word) == a.word);
    }
    return 0;
}
