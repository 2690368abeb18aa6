#pragma once

#include <filesystem>

namespace nq::bench {

// Makes (once) a dictionary of `words` distinct made-up words: English letter
// frequencies, lengths of 2 to 16 letters shaped like a large English word list,
// priorities on the factory scale falling
// with rank as word frequencies do. The same file every time (fixed seed).
void MakeSyntheticDictionary(const std::filesystem::path& file, int words);

}  // namespace nq::bench
