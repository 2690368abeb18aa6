// Any key and any text: the scrambler refuses exactly the texts with a character outside the
// alphabet, gives one character for each key position whose character is in the alphabet,
// and with a key wholly in the alphabet gives the text back when applied twice.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "settings/ds_encrypt.h"

namespace {

using nq::fuzz::Check;

bool InAlphabet(char c) {
    return nq::dsEncrypt::Position(c) >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte tells how long the key is; the key follows, then the text.
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view key = rest.substr(0, std::min<std::size_t>(data[0] % 16, rest.size()));
    const std::string_view text = rest.substr(key.size());

    nq::dsEncrypt scrambler;
    scrambler.KeyString(key);
    const std::optional<std::string> once = scrambler.Encrypt(text);
    Check(once.has_value() == std::all_of(text.begin(), text.end(), InAlphabet));
    if (!once) {
        return 0;
    }
    std::size_t produced = 0;
    for (std::size_t i = 0; !key.empty() && i < text.size(); ++i) {
        produced += InAlphabet(key[i % key.size()]) ? 1 : 0;
    }
    Check(once->size() == produced);
    Check(std::all_of(once->begin(), once->end(), InAlphabet));
    if (!key.empty() && std::all_of(key.begin(), key.end(), InAlphabet)) {
        Check(scrambler.Encrypt(*once) == std::string(text));
    }
    return 0;
}
