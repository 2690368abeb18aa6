// The iterator reads levels lazily and finds words as long as typed with a query of
// their own; this compares it, operation by operation, with a plain walk over the whole
// level as the iterator's rules state them.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "dictionary/ft_iterator.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using test::TempDictionary;

// The rules over a level held whole in memory.
class PlainWalk {
  public:
    explicit PlainWalk(Dictionary& dictionary) : dictionary(dictionary) {}

    // Replaces the rows alone; the caller must also clear offered and index, which belong to the
    // old level. The bound is 3 for one digit, 4 for two, and 0, meaning none, from three on.
    void Read(const std::string& digits, int depth) {
        rows.clear();
        for (const auto& row : dictionary.SelectLevel(digits, depth <= 2 ? depth + 2 : 0)) {
            rows.push_back(row.word);
        }
    }
    // Compares whole words, so with help offered, he still counts as new.
    bool Offered(const std::string& w) const {
        for (const auto& [word, row] : offered) {
            if (word == w) {
                return true;
            }
        }
        return false;
    }
    // Looks ahead in two scans from the same row: first for a word as long as typed, then, unless
    // wholeWord is set, for a longer one whose typed letters are new. Success puts the index back;
    // failure leaves it at Count(), which the iterator must match.
    bool MoveNext(bool wholeWord, std::size_t depth) {
        const std::int64_t saved = index;
        for (; index < Count(); ++index) {
            const auto& w = rows[static_cast<std::size_t>(index)];
            if (w.size() == depth && !Offered(w)) {
                index = saved;
                return true;
            }
        }
        if (wholeWord) {
            return false;
        }
        for (index = saved; index < Count(); ++index) {
            const auto& w = rows[static_cast<std::size_t>(index)];
            if (w.size() >= depth && !Offered(w.substr(0, depth))) {
                index = saved;
                return true;
            }
        }
        return false;
    }
    // An exact size starts with pass 0 and goes on to longer words if that finds none; otherwise
    // pass 1 runs alone. Each pass begins at the saved row. Finding nothing returns an empty
    // string, with the index at Count() and the record unchanged.
    std::string Current(bool exactSize, std::size_t depth) {
        const std::int64_t saved = index;
        for (int pass = exactSize ? 0 : 1; pass < 2; ++pass) {
            for (index = saved; index < Count(); ++index) {
                const auto& w = rows[static_cast<std::size_t>(index)];
                if ((pass == 0 ? w.size() == depth : w.size() >= depth) && !Offered(w)) {
                    offered.emplace_back(w, index++);
                    return w;
                }
            }
        }
        return {};
    }
    // Needs at least two offered words, or size() - 2 wraps round; the test asks MoveBack first.
    // The index goes to the row after the earlier word, so the dropped one can come up again.
    std::string Last() {
        const auto previous = offered[offered.size() - 2];
        index = previous.second + 1;
        offered.pop_back();
        return previous.first;
    }
    // Clears the record even when the word isn't found; the index then ends at Count().
    void MoveTo(const std::string& w) {
        offered.clear();
        for (index = 0; index < Count(); ++index) {
            if (rows[static_cast<std::size_t>(index)] == w) {
                offered.emplace_back(w, index++);
                return;
            }
        }
    }
    std::int64_t Count() const { return static_cast<std::int64_t>(rows.size()); }

    Dictionary& dictionary;
    std::vector<std::string> rows;
    // Word and row in the order offered, the same shape as the iterator's own record, so the two
    // compare directly.
    std::vector<std::pair<std::string, std::int64_t>> offered;
    std::int64_t index = 0;
};

TEST(FTiteratorWalk, AgreesWithAPlainWalkOverTheWholeLevel) {
    // A dense made-up dictionary on few keys, many priorities tied.
    std::mt19937 random(7);
    // g and h share pad 4, d and e pad 9, so gd, ge, hd and he all have key 49. None lies on pad
    // 7, so no digit ever begins a new word unasked and the digits stay in step with the iterator.
    const std::string letters = "adgjhemp";
    TempDictionary::Words words;
    std::set<std::string> seen;
    while (words.size() < 400) {
        std::string w;
        for (int n = 1 + static_cast<int>(random() % 6); n > 0; --n) {
            w += letters[random() % letters.size()];
        }
        if (seen.insert(w).second) {
            words.emplace_back(w, static_cast<int>(random() % 5));
        }
    }
    TempDictionary file(words);
    Dictionary dictionary;
    file.OpenInto(dictionary);
    FTiterator it(dictionary);
    PlainWalk plain(dictionary);
    std::string digits;

    for (int step = 0; step < 20000; ++step) {
        // Taken before the operation; the branches that use it don't change the digits.
        const auto depth = static_cast<std::size_t>(it.deepnessLevel);
        const int op = static_cast<int>(random() % 10);
        SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op) + " digits " +
                     digits);
        // Without digits, typing one is forced, so the other operations always have a level.
        if (op == 0 || digits.empty()) {
            const int digit = Dictionary::wordKey(std::string(1, letters[random() % 8]))[0] - '0';
            if (digits.size() >= 6) {
                it.newword();
                digits.clear();
                // Skips the comparison, as the plain walk still holds the old level. The next step
                // has to type a digit, which resets it.
                continue;
            }
            it.nextLevel(digit);
            digits += static_cast<char>('0' + digit);
            plain.Read(digits, static_cast<int>(digits.size()));
            plain.offered.clear();
            plain.index = 0;
        } else if (op == 1 && digits.size() > 1) {
            // Never reached from a single digit, because there the iterator would keep its old
            // level while the plain walk had none.
            it.prevLevel();
            digits.pop_back();
            plain.Read(digits, static_cast<int>(digits.size()));
            plain.offered.clear();
            plain.index = 0;
        } else if (op == 2 || op == 3) {
            const bool whole = op == 2;
            ASSERT_EQ(it.MoveNext(whole), plain.MoveNext(whole, depth));
        } else if (op == 4 || op == 5) {
            const bool exact = op == 4;
            ASSERT_EQ(it.Current(exact), plain.Current(exact, depth));
        } else if (op == 6 && it.MoveBack()) {
            // When MoveBack says no, none of the later branches match either, and the step just
            // compares the two states.
            ASSERT_EQ(it.Last(), plain.Last());
        } else if (op == 7) {
            it.StartOver();
            plain.offered.clear();
            plain.index = 0;
        } else if (op == 8 && !plain.rows.empty()) {
            const auto& w = plain.rows[random() % plain.rows.size()];
            it.MoveTo(w);
            plain.MoveTo(w);
        }
        // Checked after each step, so a wrong move shows up where it happens and not at some later
        // word.
        ASSERT_EQ(it.currentIndex, plain.index);
        ASSERT_EQ(it.lastMatchedWord.Entries(), plain.offered);
    }
}

}  // namespace
}  // namespace nq
