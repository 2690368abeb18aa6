#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/dictionary.h"

namespace nq::bench {

// The reference a level query is measured against: every word in memory, sorted by
// key, and a lookup that gives the same rows as the query (keys beginning with the
// digits, optionally bounded in length, highest priority first, then row order).
class MemoryIndex {
  public:
    struct Entry {
        std::string key;
        std::int64_t priority = 0;
        std::int64_t rowid = 0;
        std::string word;
    };

    // Reads every row of the open dictionary.
    explicit MemoryIndex(Dictionary& dictionary);

    std::vector<const Entry*> Lookup(std::string_view digits, int maxKeyLength) const;
    // By key.
    const std::vector<Entry>& Entries() const { return entries; }

  private:
    std::vector<Entry> entries;
};

}  // namespace nq::bench
