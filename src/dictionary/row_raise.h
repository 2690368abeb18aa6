#pragma once

#include <cstdint>
#include <string_view>

namespace nq {

// Priority + `amount` for the row `rowid`, while it still holds `word` (any letter case).
struct RowRaise {
    std::int64_t rowid = 0;
    std::string_view word;
    std::int64_t amount = 0;
};

}  // namespace nq
