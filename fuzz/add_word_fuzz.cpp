// Any bytes as a word to add, in any letter case: adding never crashes, stores only
// what can be keyed, stores it literally (SQL text included) under the key the
// program computes, and never twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dictionary/dictionary.h"
#include "dictionary/word_adder.h"
#include "fuzz_support.h"
#include "keys/word_text.h"
#include "output/error_message.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_keypad_view.h"
#include "settings/settings.h"

namespace {

using nq::fuzz::Check;

// One dictionary for the whole run, in a temporary file.
struct Fixture : nq::fuzz::ScratchDictionary {
    Fixture() : ScratchDictionary("numquill-fuzz") {}
    nq::sim::SimClock clock;
    nq::sim::SimKeypadView view{clock, 1};
    nq::ErrorMessage errors{view, clock};
    nq::Settings settings;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture f;
    const std::string word(reinterpret_cast<const char*>(data), size);
    const std::string key = nq::Dictionary::wordKey(word);
    Check(key.find_first_not_of("123456789") == std::string::npos);

    f.settings.autoAdd = size % 2;
    const auto before = f.dictionary.WordCount();
    nq::WordAdder adder(f.dictionary, f.settings, f.view, f.errors);
    adder.AddWord(word);
    const auto after = f.dictionary.WordCount();
    Check(after == before || after == before + 1);
    if (after == before + 1) {
        // Callers pass words trimmed; the adder trims what it is given all the same.
        const auto row = f.dictionary.FindWord(nq::TrimSpaces(nq::Dictionary::LowerCase(word)));
        Check(row.has_value());
        Check(nq::Dictionary::IsPrintableWord(row->word));
        Check(row->key == nq::Dictionary::wordKey(nq::Dictionary::LowerCase(row->word)));
        Check(row->priority == 1 && row->defaultPri == 0);
    }
    adder.AddWord(word);  // a second time adds nothing
    Check(f.dictionary.WordCount() == after);
    return 0;
}
