#pragma once

#include <cstdint>
#include <vector>

namespace nq {

// What the store knows of one candidate: its priority (the factory's log-scaled
// frequency plus every use and every learned occurrence), its factory priority, the
// length of its key and how often it followed the word before.
struct CandidateStats {
    std::int64_t rowid = 0;
    std::int64_t priority = 0;
    std::int64_t defaultPri = 0;
    std::int64_t keyLength = 0;
    std::int64_t pairCount = 0;
    // Where the key's first mark (digit 7) stands, counted from 1; 0: none.
    std::int64_t markAt = 0;
};

// Totals over the whole dictionary: the factory's frequencies as counts (a factory
// priority p stands for about 2^(p/2) occurrences) and the occurrences learned or used.
struct WordTotals {
    double factory = 0;
    double learned = 0;
};

// The pairs of the word before: occurrences of any word after it, and how many words.
struct FollowerTotals {
    double count = 0;
    std::int64_t kinds = 0;
};

// Orders candidates by how likely the user means each, given the digits typed and the
// word before: a word-pair estimate smoothed towards the word's own frequency
// (Witten-Bell), and that frequency a mix of the factory's and the user's own counts.
// With `completions` (SingleTap+), longer words compete with words of the typed length,
// weighed down a little: the user who wants a longer word sees it again at the next
// digit, the one who wants the short word has no other chance.
struct RankingContext {
    WordTotals totals;
    FollowerTotals followers;
    std::int64_t typed = 0;
    bool completions = false;
};

// The probability estimate of one candidate (any scale; only the order matters).
double CandidateScore(const CandidateStats& candidate, const RankingContext& context);

// The row ids of `candidates` (given in level order), most likely first; equal scores
// keep the level order.
std::vector<std::int64_t> RankCandidates(const std::vector<CandidateStats>& candidates,
                                         const RankingContext& context);

}  // namespace nq
