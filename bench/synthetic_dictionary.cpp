#include "synthetic_dictionary.h"

#include <cmath>
#include <random>
#include <string>
#include <unordered_set>

#include "dictionary/dictionary.h"
#include "dictionary/dictionary_transaction.h"

namespace nq::bench {

void MakeSyntheticDictionary(const std::filesystem::path& file, int words) {
    if (std::filesystem::exists(file)) {
        return;
    }
    // Letter frequencies of English text, a to z, in tenths of a percent.
    static constexpr int kLetterWeights[26] = {82, 15, 28, 43, 127, 22, 20, 61, 70, 2,  8, 40, 24,
                                               67, 75, 19, 1,  60,  63, 91, 28, 10, 24, 2, 20, 1};
    // Word lengths 0 to 16 as a large English word list has them, per mille: few short
    // words, most of 7 to 11 letters.
    static constexpr int kLengthWeights[17] = {0,   0,   1,  6,  25, 55, 90, 120, 135,
                                               135, 120, 95, 70, 50, 35, 25, 20};
    std::mt19937 random(20240601);
    std::discrete_distribution<int> letter(std::begin(kLetterWeights), std::end(kLetterWeights));
    std::discrete_distribution<int> length(std::begin(kLengthWeights), std::end(kLengthWeights));

    const std::filesystem::path temp = file.string() + ".tmp";
    std::filesystem::remove(temp);
    {
        Dictionary dictionary;
        dictionary.CreateDictionary(temp);
        DictionaryTransaction transaction(dictionary);
        std::unordered_set<std::string> seen;
        for (int rank = 1; rank <= words;) {
            std::string word;
            for (int n = length(random); n > 0; --n) {
                word += static_cast<char>('a' + letter(random));
            }
            if (!seen.insert(word).second) {
                continue;
            }
            // Counts falling as 1/rank from 4 million, on the factory scale 2 log2(count).
            const double count = 4e6 / rank;
            const auto priority = std::max<std::int64_t>(1, std::lround(2 * std::log2(count)));
            dictionary.InsertWord(word, Dictionary::wordKey(word), priority, priority);
            ++rank;
        }
        transaction.Commit();
    }
    std::filesystem::rename(temp, file);
}

}  // namespace nq::bench
