#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nq {

// Words mapped to row positions, kept in the order they were added. Keys compare
// exactly (letter case matters); removing a key keeps the order of the others.
class OrderedWordMap {
  public:
    using Entry = std::pair<std::string, std::int64_t>;

    // Adds the word at the end; false (and nothing changes) when it is there already.
    bool Add(const std::string& word, std::int64_t position);
    bool Contains(const std::string& word) const { return index.contains(word); }
    void Remove(const std::string& word);
    void Clear();
    std::size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }

    // In the order added.
    const std::vector<Entry>& Entries() const { return entries; }

  private:
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> index;
};

}  // namespace nq
