/*
 * Runs pairs of candidate words through RankCandidates and compares the order of row numbers that
 * comes back. Each table row supplies the statistics of two words, the follower totals and the
 * completions flag, while the word totals stay the same throughout. A new influence on the ranking
 * can be covered by adding a row.
 */
#include "dictionary/candidate_ranking.h"

#include <gtest/gtest.h>

#include <vector>

namespace nq {
namespace {

// Rows 1 and 2 of two letters each, in level order; row 1 has the higher factory
// priority. Totals: a factory of a million occurrences, a user's text of 100,000.
TEST(CandidateRanking, OrdersByTheEstimateOfEachWord) {
    const WordTotals totals{1e6, 1e5};
    const struct {
        const char* name;
        CandidateStats first;
        CandidateStats second;
        FollowerTotals followers;
        bool completions;
        std::vector<std::int64_t> order;
    } cases[] = {
        {"factory priorities alone", {1, 30, 30, 2, 0}, {2, 28, 28, 2, 0}, {}, false, {1, 2}},
        {"equal estimates keep the level order",
         {1, 30, 30, 2, 0},
         {2, 30, 30, 2, 0},
         {},
         false,
         {1, 2}},
        {"the user's own counts weigh", {1, 30, 30, 2, 0}, {2, 2028, 28, 2, 0}, {}, false, {2, 1}},
        {"a word seen after the word before",
         {1, 30, 30, 2, 0},
         {2, 28, 28, 2, 40},
         {50, 5},
         false,
         {2, 1}},
        {"one pair among many tells little",
         {1, 40, 40, 2, 0},
         {2, 20, 20, 2, 1},
         {5000, 2000},
         false,
         {1, 2}},
        {"a completion must be far likelier",
         {1, 34, 34, 4, 0},
         {2, 30, 30, 2, 0},
         {},
         true,
         {2, 1}},
        {"a far likelier completion", {1, 44, 34, 4, 0}, {2, 22, 22, 2, 0}, {}, true, {1, 2}},
        {"without completions length does not count",
         {1, 34, 34, 4, 0},
         {2, 30, 30, 2, 0},
         {},
         false,
         {1, 2}},
    };
    // Row 2 wins the third case with 2028 against 28: the 2000 on top of the factory value
    // outweighs row 1's lead of 30 to 28.
    for (const auto& c : cases) {
        // Only the follower totals and the completions flag vary here.
        const RankingContext context{totals, c.followers, 2, c.completions};
        EXPECT_EQ(RankCandidates({c.first, c.second}, context), c.order) << c.name;
    }
}

}  // namespace
}  // namespace nq
