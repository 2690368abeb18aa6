#pragma once

#include <string>

namespace nq {

// Adds a word the user typed to the dictionary, telling the user the outcome.
class WordAdding {
  public:
    virtual ~WordAdding() = default;
    virtual void AddWord(const std::string& word) = 0;
};

}  // namespace nq
