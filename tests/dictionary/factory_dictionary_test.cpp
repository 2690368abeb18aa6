/*
 * Checks the shipped dictionary row by row against the data files it should agree with. One test
 * reads the excluded words into a set, then walks the word list once, looking each word up and
 * comparing its spelling, key, priority and row order, with the counts compared at the end. The
 * other pins a few known keys and the first marks of pad 7. Both open the dictionary read-only, so
 * neither changes what the other sees.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "dictionary/dictionary.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

// Every word of the list but the excluded ones, in list order, with its priority and
// the key of its lower-cased letters.
TEST(FactoryDictionary, HoldsTheWordListInOrderWithProgramKeys) {
    const std::string data = NUMQUILL_DATA_DIR;
    std::set<std::string> excluded;
    std::ifstream excludedFile(data + "/excluded-words.txt");
    for (std::string line; std::getline(excludedFile, line);) {
        // The empty test must come first, since front() on an empty string is undefined.
        if (!line.empty() && line.front() != '#') {
            excluded.insert(Dictionary::LowerCase(line));
        }
    }
    // A file that can't be opened ends the loop above at once without an error, so an empty set
    // stops the test here.
    ASSERT_FALSE(excluded.empty());

    Dictionary dictionary;
    dictionary.openDictionary(test::FactoryDictionary(), Dictionary::Access::kReadOnly);
    std::ifstream list(data + "/words-en.tsv");
    std::string line;
    std::getline(list, line);  // header
    std::int64_t expected = 0;
    std::int64_t lastRow = 0;
    int left = 0;
    while (std::getline(list, line)) {
        const auto tab = line.find('\t');
        const std::string word = line.substr(0, tab);
        const auto found = dictionary.FindWord(word);
        // The set holds lower-cased words, so the list's word is lowered too and an exclusion
        // covers any casing.
        if (excluded.contains(Dictionary::LowerCase(word))) {
            EXPECT_FALSE(found) << word;
            ++left;
            continue;
        }
        ++expected;
        ASSERT_TRUE(found) << word;
        EXPECT_EQ(found->word, word);
        EXPECT_EQ(found->key, Dictionary::wordKey(Dictionary::LowerCase(word))) << word;
        // Without a tab, tab + 1 wraps to 0 and stoll would get the whole line.
        EXPECT_EQ(found->priority, std::stoll(line.substr(tab + 1))) << word;
        EXPECT_EQ(found->defaultPri, found->priority) << word;
        EXPECT_GT(found->rowid, lastRow) << word;  // file order: the tie-break
        lastRow = found->rowid;
    }
    EXPECT_EQ(dictionary.WordCount(), expected);
    // An excluded word that the list lacks makes left too small, unless another one is listed in
    // two casings.
    EXPECT_EQ(left, static_cast<int>(excluded.size()));
    // A floor of its own: a list and a dictionary that had shrunk together would still agree
    // above.
    EXPECT_GT(expected, 60000);
    EXPECT_EQ(dictionary.CheckIntegrity(), "");
}

TEST(FactoryDictionary, KeepsNaturalCaseAndKeysFromLowerCase) {
    Dictionary dictionary;
    dictionary.openDictionary(test::FactoryDictionary(), Dictionary::Access::kReadOnly);
    // Keys follow the number pad with 7 for marks, so don't gives d 9, o 6, n 6, ' 7, t 2. The
    // first pair fixes the type for the other braces.
    for (const auto& [word, key] : {std::pair{"I", "4"},
                                    {"Paris", "18141"},
                                    {"don't", "96672"},
                                    {"the", "249"},
                                    {".", "7"},
                                    {"?", "7"}}) {
        const auto found = dictionary.FindWord(word);
        ASSERT_TRUE(found) << word;
        EXPECT_EQ(found->word, word);
        EXPECT_EQ(found->key, key);
    }
    // The most used marks come first on pad 7.
    const auto marks = dictionary.SelectLevel("7", 3);
    ASSERT_GE(marks.size(), 32u);
    EXPECT_EQ(marks[0].word, ".");
    EXPECT_EQ(marks[1].word, ",");
    EXPECT_EQ(marks[2].word, "?");
}

}  // namespace
}  // namespace nq
