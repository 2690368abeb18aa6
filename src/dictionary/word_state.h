#pragma once

#include <optional>
#include <string_view>

#include "dictionary/dictionary.h"

namespace nq {

// Where a word stands for the user: a factory word as shipped, a factory word whose
// priority changed (by accepting it, learning, or "Start a new priorities database"),
// a word the user added (typed, learned or imported: it has no factory priority), or a
// blocked word, never offered.
enum class WordState { kFactory, kChanged, kAdded, kBlocked };

inline WordState StateOf(const FoundWord& word) {
    if (word.blocked) {
        return WordState::kBlocked;
    }
    if (word.defaultPri == 0) {
        return WordState::kAdded;
    }
    return word.priority == word.defaultPri ? WordState::kFactory : WordState::kChanged;
}

// The state's name in a words file and in the Words window.
inline std::string_view StateName(WordState state) {
    switch (state) {
        case WordState::kFactory:
            return "factory";
        case WordState::kChanged:
            return "changed";
        case WordState::kAdded:
            return "added";
        case WordState::kBlocked:
            return "blocked";
    }
    return "factory";
}

inline std::optional<WordState> StateNamed(std::string_view name) {
    for (WordState state :
         {WordState::kFactory, WordState::kChanged, WordState::kAdded, WordState::kBlocked}) {
        if (StateName(state) == name) {
            return state;
        }
    }
    return std::nullopt;
}

}  // namespace nq
