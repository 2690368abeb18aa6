#include "learning/word_counts.h"

#include <bit>
#include <utility>

#include "keys/ascii_case.h"
#include "keys/keypad_tables.h"

namespace nq {

namespace {

// The punctuation marks, looked up by byte: this runs once per byte of a learned text.
constexpr std::array<bool, 256> MarkTable() {
    std::array<bool, 256> table{};
    for (char c : punctuationCycle) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}
constexpr std::array<bool, 256> kMark = MarkTable();

bool IsMark(char c) {
    return kMark[static_cast<unsigned char>(c)];
}

// Strips the marks at both ends, then the blanks.
std::string_view Stripped(std::string_view token) {
    while (!token.empty() && IsMark(token.back())) {
        token.remove_suffix(1);
    }
    while (!token.empty() && IsMark(token.front())) {
        token.remove_prefix(1);
    }
    while (!token.empty() && token.front() == ' ') {
        token.remove_prefix(1);
    }
    while (!token.empty() && token.back() == ' ') {
        token.remove_suffix(1);
    }
    return token;
}

void LowerInto(std::string_view from, std::string& to) {
    to.assign(from);
    for (char& c : to) {
        c = ToLower(c);
    }
}

}  // namespace

std::string cleanWord(std::string_view token) {
    std::string word;
    LowerInto(Stripped(token), word);
    return word;
}

WordCounts::WordCounts(std::string_view separators,
                       std::function<bool(const std::string&)> pairsWanted)
    : pairsWanted(std::move(pairsWanted)) {
    for (char c : separators) {
        separator[static_cast<unsigned char>(c)] = true;
    }
}

namespace {

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return hash;
}

}  // namespace

namespace {

// Whether the marks after the word in a token end a sentence.
bool EndsSentence(std::string_view token, std::string_view stripped) {
    const std::size_t after =
        stripped.empty()
            ? 0
            : static_cast<std::size_t>(stripped.data() - token.data()) + stripped.size();
    return token.find_first_of(".!?", after) != std::string_view::npos;
}

}  // namespace

void WordCounts::Count(std::string_view token, bool lineEnd) {
    ++tokens;
    const std::string_view stripped = Stripped(token);
    const bool sentenceEnd = pairsWanted && EndsSentence(token, stripped);
    if (stripped.empty()) {
        if (sentenceEnd || lineEnd) {
            previous = kEmpty;
        }
        return;
    }
    LowerInto(stripped, scratch);
    const std::uint64_t hash = Fnv1a(scratch);
    const std::size_t mask = table.size() - 1;
    std::uint32_t entry = kEmpty;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = table[i];
        if (slot.entry == kEmpty) {
            entry = static_cast<std::uint32_t>(words.size());
            slot = {hash, entry};
            words.push_back({scratch, 1});
            if (pairsWanted) {
                wantedAfter.push_back(pairsWanted(scratch));
            }
            if (words.size() * 2 > table.size()) {
                Grow();
            }
            break;
        }
        if (slot.hash == hash && words[slot.entry].word == scratch) {
            entry = slot.entry;
            ++words[entry].count;
            break;
        }
    }
    if (!pairsWanted) {
        return;
    }
    if (previous != kEmpty && wantedAfter[entry]) {
        met.push_back((std::uint64_t{previous} << 32) | entry);
        if (met.size() >= kPairsHeld) {
            CountPairs();
        }
    }
    previous = sentenceEnd || lineEnd ? kEmpty : entry;
}

void WordCounts::CountPairs() {
    if (met.empty()) {
        return;
    }
    // Radix sort on the bits the entries use (11 at a time, the low word's first).
    const auto used = static_cast<unsigned>(std::bit_width(words.size()));
    sortScratch.resize(met.size());
    for (const unsigned half : {0U, 32U}) {
        for (unsigned low = 0; low < used; low += 11) {
            const unsigned shift = half + low;
            std::array<std::size_t, 2048> starts{};
            for (const std::uint64_t key : met) {
                ++starts[(key >> shift) & 2047U];
            }
            std::size_t sum = 0;
            for (std::size_t& start : starts) {
                sum += std::exchange(start, sum);
            }
            for (const std::uint64_t key : met) {
                sortScratch[starts[(key >> shift) & 2047U]++] = key;
            }
            met.swap(sortScratch);
        }
    }
    // Counted runs, merged with the pairs counted before (both in order).
    // The buffers stay allocated from one round to the next: fresh memory costs a page
    // fault per page, more than the sorting.
    std::vector<Pair>& merged = mergeScratch;
    merged.clear();
    auto held = pairs.begin();
    auto keyOf = [](const Pair& p) { return (std::uint64_t{p.previous} << 32) | p.next; };
    for (std::size_t i = 0; i < met.size();) {
        const std::uint64_t key = met[i];
        std::int64_t count = 0;
        for (; i < met.size() && met[i] == key; ++i) {
            ++count;
        }
        for (; held != pairs.end() && keyOf(*held) < key; ++held) {
            merged.push_back(*held);
        }
        if (held != pairs.end() && keyOf(*held) == key) {
            count += held->count;
            ++held;
        }
        merged.push_back({static_cast<std::uint32_t>(key >> 32),
                          static_cast<std::uint32_t>(key & 0xFFFFFFFFU), count});
    }
    merged.insert(merged.end(), held, pairs.end());
    pairs.swap(merged);
    met.clear();
}

void WordCounts::Grow() {
    std::vector<Slot> old(table.size() * 2);
    old.swap(table);
    const std::size_t mask = table.size() - 1;
    for (const Slot& slot : old) {
        if (slot.entry == kEmpty) {
            continue;
        }
        std::size_t i = slot.hash & mask;
        while (table[i].entry != kEmpty) {
            i = (i + 1) & mask;
        }
        table[i] = slot;
    }
}

void WordCounts::Add(std::string_view block) {
    const char* const data = block.data();
    const std::size_t size = block.size();
    std::size_t start = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (!separator[static_cast<unsigned char>(data[i])]) {
            continue;
        }
        const bool lineEnd = data[i] == '\n' || data[i] == '\r';
        if (carry.empty()) {
            Count(std::string_view(data + start, i - start), lineEnd);
        } else {
            carry.append(data + start, i - start);
            Count(carry, lineEnd);
            carry.clear();
        }
        start = i + 1;
    }
    carry.append(data + start, size - start);
}

void WordCounts::Finish() {
    if (!carry.empty()) {
        Count(carry, true);
        carry.clear();
    }
    previous = kEmpty;
    CountPairs();
}

}  // namespace nq
