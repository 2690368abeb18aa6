#include "dictionary/candidate_ranking.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace nq {

namespace {

// How many of the user's own occurrences the factory's frequencies weigh as.
constexpr double kFactoryWeight = 80000;
// Witten-Bell: the weight of the word's own frequency grows with the number of
// different words seen after the word before.
constexpr double kUnseenWeight = 2.0;
// The weight of a candidate longer than typed (SingleTap+).
constexpr double kCompletionWeight = 0.025;

}  // namespace

double CandidateScore(const CandidateStats& c, const RankingContext& context) {
    // A priority below the factory's (priorities cleared) is what is left of it.
    const auto factoryPri = static_cast<double>(std::min(c.priority, c.defaultPri));
    const double learned =
        static_cast<double>(std::max<std::int64_t>(0, c.priority - c.defaultPri));
    const double factoryCount = c.defaultPri > 0 ? std::exp2(factoryPri / 2) : 0.0;
    const double factoryShare =
        context.totals.factory > 0 ? factoryCount / context.totals.factory : 0.0;
    // Every word keeps a little chance, so that the order of words never seen stays
    // that of their priority.
    const double unigram = (kFactoryWeight * factoryShare + learned + 1e-9 * c.priority) /
                           (kFactoryWeight + context.totals.learned);
    double score = unigram;
    const FollowerTotals& f = context.followers;
    if (f.count > 0) {
        const double unseen = kUnseenWeight * static_cast<double>(f.kinds);
        score = (static_cast<double>(c.pairCount) + unseen * unigram) / (f.count + unseen);
    }
    // A completion whose rest holds a mark (don't after 366) cannot be typed on past the
    // mark: shown now or never.
    if (context.completions && c.keyLength > context.typed && c.markAt <= context.typed) {
        score *= kCompletionWeight;
    }
    return score;
}

std::vector<std::int64_t> RankCandidates(const std::vector<CandidateStats>& candidates,
                                         const RankingContext& context) {
    std::vector<double> scores;
    scores.reserve(candidates.size());
    for (const CandidateStats& c : candidates) {
        scores.push_back(CandidateScore(c, context));
    }
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
    std::vector<std::int64_t> rows;
    rows.reserve(order.size());
    for (const std::size_t i : order) {
        rows.push_back(candidates[i].rowid);
    }
    return rows;
}

}  // namespace nq
