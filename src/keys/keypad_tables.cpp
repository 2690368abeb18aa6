/*
 * Splits the comma-separated constants into lookup tables, and answers digit queries straight from
 * the constants, so those work before Build.
 */
#include "keys/keypad_tables.h"

namespace nq {

std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        // After the last comma, npos - start still covers all that is left, so substr takes the
        // rest; an empty list gives one empty piece.
        pieces.emplace_back(list.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return pieces;
        }
        start = comma + 1;
    }
}

namespace {

template <std::size_t N>
void Fill(std::array<std::string, N>& table, std::string_view list) {
    const auto pieces = SplitList(list);
    for (std::size_t i = 0; i < N && i < pieces.size(); ++i) {
        table[i] = pieces[i];
    }
}

}  // namespace

void KeypadTables::Build() {
    // Pad 7 is index 7 and gets code 0, which CodeDigit turns back into 7.
    padCodes = {10, 6, 7, 8, 3, 4, 5, 0, 1, 2, 9, 11, 12, 13, 14};
    Fill(nextLetter, kNextLetterList);
    Fill(keyFirstChar, kKeyFirstCharList);
    Fill(letterDigit, kLetterDigitList);
    built = true;
}

int LetterDigit(char c) {
    if (c < 'a' || c > 'z') {
        return 0;
    }
    // Digits and commas alternate, so a letter's digit sits at twice its position: 'd' reads index
    // 6, '9'.
    return kLetterDigitList[static_cast<std::size_t>(c - 'a') * 2] - '0';
}

int CodeDigit(int code) {
    if (code < 0 || code > 8) {
        return 0;
    }
    return kCodeDigitList[static_cast<std::size_t>(code) * 2] - '0';
}

}  // namespace nq
