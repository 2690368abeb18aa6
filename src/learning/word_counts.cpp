#include "learning/word_counts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <system_error>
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
    if (std::endian::native == std::endian::little && !separators.empty() &&
        separators.size() <= separatorPatterns.size()) {
        for (std::size_t i = 0; i < separatorPatterns.size(); ++i) {
            const auto byte =
                static_cast<unsigned char>(separators[std::min(i, separators.size() - 1)]);
            separatorPatterns[i] = byte * 0x0101010101010101ULL;
        }
        wideScan = true;
    }
}

std::size_t WordCounts::NextSeparator(const char* data, std::size_t from, std::size_t size) const {
    if (wideScan) {
        constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL;
        for (; from + 8 <= size; from += 8) {
            std::uint64_t chunk = 0;
            std::memcpy(&chunk, data + from, 8);
            std::uint64_t hits = 0;
            for (const std::uint64_t pattern : separatorPatterns) {
                // The high bit of each byte equal to the pattern's, and of no other.
                const std::uint64_t same = chunk ^ pattern;
                hits |= ~(((same & kLow) + kLow) | same | kLow);
            }
            if (hits != 0) {
                return from + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
            }
        }
    }
    while (from < size && !separator[static_cast<unsigned char>(data[from])]) {
        ++from;
    }
    return from;
}

namespace {

constexpr std::uint64_t kHashSeed = 0x9E3779B97F4A7C15ULL;

std::uint64_t MixChunk(std::uint64_t hash, std::uint64_t chunk) {
    hash = (hash ^ chunk) * 0xFF51AFD7ED558CCDULL;
    return hash ^ (hash >> 32);
}

std::uint64_t FinishHash(std::uint64_t hash) {
    hash *= 0xC4CEB9FE1A85EC53ULL;
    return hash ^ (hash >> 29);
}

// A hash of the lower-cased word, read eight bytes at a time (`text` is zero-padded to a
// multiple of 8).
std::uint64_t HashWord(const char* text, std::size_t size) {
    std::uint64_t hash = size * kHashSeed;
    for (std::size_t at = 0; at < size; at += 8) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, text + at, 8);
        hash = MixChunk(hash, chunk);
    }
    return FinishHash(hash);
}

// Eight bytes lower-cased at once, as ToLower does each: only A to Z change. Adding to the
// low seven bits of each byte cannot carry into the next byte.
std::uint64_t LowerChunk(std::uint64_t chunk) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::uint64_t low = chunk & ~kHigh;
    const std::uint64_t fromA = low + (0x80 - 'A') * kOnes;
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kOnes;
    const std::uint64_t upper = fromA & ~pastZ & ~chunk & kHigh;
    return chunk | (upper >> 2);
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

void WordCounts::Count(std::string_view token, bool lineEnd, const char* readableEnd) {
    ++tokens;
    const std::string_view stripped = Stripped(token);
    Token& next = batch[batched];
    next.size = stripped.size();
    next.sentenceEnd = pairsWanted && EndsSentence(token, stripped);
    next.lineEnd = lineEnd;
    const std::size_t chunks = (stripped.size() + 7) / 8;
    const char* lower = next.text.data();
    if (std::endian::native == std::endian::little && stripped.size() <= kShortWord &&
        readableEnd - stripped.data() >= static_cast<std::ptrdiff_t>(8 * chunks)) {
        // Eight bytes at a time, read from the text itself: a word of a few letters
        // written byte by byte and read back as one number stalls the processor.
        std::uint64_t hash = stripped.size() * kHashSeed;
        for (std::size_t k = 0; k < next.text.size() / 8; ++k) {
            std::uint64_t chunk = 0;
            if (k < chunks) {
                std::memcpy(&chunk, stripped.data() + 8 * k, 8);
                const std::size_t left = stripped.size() - 8 * k;
                if (left < 8) {
                    chunk &= (std::uint64_t{1} << (8 * left)) - 1;  // the bytes after the word
                }
                chunk = LowerChunk(chunk);
                hash = MixChunk(hash, chunk);
            }
            std::memcpy(next.text.data() + 8 * k, &chunk, 8);
        }
        next.hash = FinishHash(hash);
    } else {
        next.text.fill('\0');
        if (stripped.size() <= kShortWord) {
            for (std::size_t i = 0; i < stripped.size(); ++i) {
                next.text[i] = ToLower(stripped[i]);
            }
        } else {
            std::string& text = longWords[batched];
            LowerInto(stripped, text);
            text.resize((stripped.size() + 7) / 8 * 8 + 8, '\0');
            lower = text.data();
        }
        next.hash = HashWord(lower, stripped.size());
    }
    if (!stripped.empty()) {
        // Its slot is fetched while the tokens before it are counted.
        __builtin_prefetch(&table[next.hash & (table.size() - 1)]);
    }
    if (++batched == batch.size()) {
        CountBatch();
    }
}

void WordCounts::CountBatch() {
    for (std::size_t at = 0; at < batched; ++at) {
        const Token& token = batch[at];
        if (token.size == 0) {
            if (token.sentenceEnd || token.lineEnd) {
                previous = kEmpty;
            }
            continue;
        }
        const char* lower = token.size <= kShortWord ? token.text.data() : longWords[at].data();
        const std::uint32_t entry = Find(lower, token.size, token.hash);
        if (!pairsWanted) {
            continue;
        }
        if (previous != kEmpty && wantedAfter[entry]) {
            if (met.capacity() == 0) {
                met.reserve(kPairsHeld);  // untouched memory costs nothing until used
            }
            met.push_back((std::uint64_t{previous} << 32) | entry);
            if (met.size() >= kPairsHeld) {
                HandOverPairs();
            }
        }
        previous = token.sentenceEnd || token.lineEnd ? kEmpty : entry;
    }
    batched = 0;
}

std::uint32_t WordCounts::Find(const char* lower, std::size_t size, std::uint64_t hash) {
    const bool isShort = size <= kInline;
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = table[i];
        if (slot.entry == kEmpty) {
            const auto entry = static_cast<std::uint32_t>(words.size());
            slot.hash = hash;
            slot.count = 1;
            slot.entry = entry;
            slot.size = isShort ? static_cast<std::uint8_t>(size) : kLong;
            if (isShort) {
                std::memcpy(slot.text, lower, kInline);
            }
            words.push_back({std::string(lower, size), 0});
            if (pairsWanted) {
                wantedAfter.push_back(pairsWanted(words.back().word));
            }
            if (words.size() * 2 > table.size()) {
                Grow();
            }
            return entry;
        }
        if (slot.hash != hash) {
            continue;
        }
        const bool same =
            isShort ? slot.size == size && std::memcmp(slot.text, lower, kInline) == 0
                    : slot.size == kLong && words[slot.entry].word == std::string_view(lower, size);
        if (same) {
            ++slot.count;
            return slot.entry;
        }
    }
}

void WordCounts::HandOverPairs() {
    WaitForPairs();
    met.swap(counting);
    const auto used = static_cast<unsigned>(std::bit_width(words.size()));
    try {
        round = std::async(std::launch::async, [this, used] { CountPairs(counting, used); });
    } catch (const std::system_error&) {
        CountPairs(counting, used);  // no thread to be had: count them here
    }
}

void WordCounts::WaitForPairs() {
    if (round.valid()) {
        round.get();
    }
}

void WordCounts::CountPairs(std::vector<std::uint64_t>& list, unsigned used) {
    if (list.empty()) {
        return;
    }
    // Radix sort on the bits the entries use: each pair packed as previous << used | next,
    // sorted 11 bits at a time, the lowest first.
    for (std::uint64_t& key : list) {
        key = (key >> 32) << used | (key & 0xFFFFFFFFU);
    }
    sortScratch.resize(list.size());
    for (unsigned shift = 0; shift < 2 * used; shift += 11) {
        std::array<std::size_t, 2048> starts{};
        for (const std::uint64_t key : list) {
            ++starts[(key >> shift) & 2047U];
        }
        std::size_t sum = 0;
        for (std::size_t& start : starts) {
            sum += std::exchange(start, sum);
        }
        for (const std::uint64_t key : list) {
            sortScratch[starts[(key >> shift) & 2047U]++] = key;
        }
        list.swap(sortScratch);
    }
    // The distinct pairs of the list, each with how often it came, merged into `pairs`
    // (both in order) in place, from the end backwards: first how many are new, then
    // each lands at its final place. A second buffer of every pair counted so far would
    // double the memory touched, and fresh memory costs more than the merge.
    auto keyOf = [used](const Pair& p) { return std::uint64_t{p.previous} << used | p.next; };
    std::size_t added = 0;
    auto held = pairs.cbegin();
    for (std::size_t i = 0; i < list.size();) {
        const std::uint64_t key = list[i];
        while (i < list.size() && list[i] == key) {
            ++i;
        }
        while (held != pairs.cend() && keyOf(*held) < key) {
            ++held;
        }
        if (held == pairs.cend() || keyOf(*held) != key) {
            ++added;
        }
    }
    const std::size_t old = pairs.size();
    if (pairs.capacity() < old + added) {
        pairs.reserve(std::max(old + added, old + old / 2));
    }
    pairs.resize(old + added);
    const std::uint64_t nextBits = (std::uint64_t{1} << used) - 1;
    std::size_t from = old;  // pairs[from - 1] is the last one not yet placed
    std::size_t to = pairs.size();
    for (std::size_t i = list.size(); i > 0;) {
        const std::uint64_t key = list[i - 1];
        std::int64_t count = 0;
        for (; i > 0 && list[i - 1] == key; --i) {
            ++count;
        }
        for (; from > 0 && keyOf(pairs[from - 1]) > key; --from) {
            pairs[--to] = pairs[from - 1];
        }
        if (from > 0 && keyOf(pairs[from - 1]) == key) {
            count += pairs[--from].count;
        }
        pairs[--to] = {static_cast<std::uint32_t>(key >> used),
                       static_cast<std::uint32_t>(key & nextBits), count};
    }
    list.clear();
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
    for (std::size_t i = NextSeparator(data, 0, size); i < size;
         i = NextSeparator(data, i + 1, size)) {
        const bool lineEnd = data[i] == '\n' || data[i] == '\r';
        if (carry.empty()) {
            Count(std::string_view(data + start, i - start), lineEnd, data + size);
        } else {
            carry.append(data + start, i - start);
            Count(carry, lineEnd, carry.data() + carry.size());
            carry.clear();
        }
        start = i + 1;
    }
    carry.append(data + start, size - start);
}

void WordCounts::Finish() {
    if (!carry.empty()) {
        Count(carry, true, carry.data() + carry.size());
        carry.clear();
    }
    CountBatch();
    previous = kEmpty;
    WaitForPairs();
    CountPairs(met, static_cast<unsigned>(std::bit_width(words.size())));
    for (const Slot& slot : table) {
        if (slot.entry != kEmpty) {
            words[slot.entry].count = slot.count;
        }
    }
}

}  // namespace nq
