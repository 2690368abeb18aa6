#include "learning/word_counts.h"

#include "engines/keypad_tables.h"

namespace nq {

namespace {

bool IsMark(char c) {
    return punctuationCycle.find(c) != std::string_view::npos;
}

}  // namespace

std::string cleanWord(std::string_view token) {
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
    std::string word(token);
    for (char& c : word) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return word;
}

void WordCounts::Count(std::string_view token) {
    ++tokens;
    std::string word = cleanWord(token);
    if (word.empty()) {
        return;
    }
    auto [at, added] = index.try_emplace(word, words.size());
    if (added) {
        words.push_back({std::move(word), 1});
    } else {
        ++words[at->second].count;
    }
}

void WordCounts::Add(std::string_view block) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = block.find_first_of(separators, start);
        if (end == std::string_view::npos) {
            carry.append(block.substr(start));
            return;
        }
        if (carry.empty()) {
            Count(block.substr(start, end - start));
        } else {
            carry.append(block.substr(start, end - start));
            Count(carry);
            carry.clear();
        }
        start = end + 1;
    }
}

void WordCounts::Finish() {
    if (!carry.empty()) {
        Count(carry);
        carry.clear();
    }
}

void WordCounts::Merge(const WordCounts& other) {
    for (const Entry& e : other.words) {
        auto [at, added] = index.try_emplace(e.word, words.size());
        if (added) {
            words.push_back(e);
        } else {
            words[at->second].count += e.count;
        }
    }
    tokens += other.tokens;
}

}  // namespace nq
