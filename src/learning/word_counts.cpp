#include "learning/word_counts.h"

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

WordCounts::WordCounts(std::string_view separators) {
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

void WordCounts::Count(std::string_view token) {
    ++tokens;
    const std::string_view stripped = Stripped(token);
    if (stripped.empty()) {
        return;
    }
    LowerInto(stripped, scratch);
    const std::uint64_t hash = Fnv1a(scratch);
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = table[i];
        if (slot.entry == kEmpty) {
            slot = {hash, static_cast<std::uint32_t>(words.size())};
            words.push_back({scratch, 1});
            if (words.size() * 2 > table.size()) {
                Grow();
            }
            return;
        }
        if (slot.hash == hash && words[slot.entry].word == scratch) {
            ++words[slot.entry].count;
            return;
        }
    }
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
        if (carry.empty()) {
            Count(std::string_view(data + start, i - start));
        } else {
            carry.append(data + start, i - start);
            Count(carry);
            carry.clear();
        }
        start = i + 1;
    }
    carry.append(data + start, size - start);
}

void WordCounts::Finish() {
    if (!carry.empty()) {
        Count(carry);
        carry.clear();
    }
}

}  // namespace nq
