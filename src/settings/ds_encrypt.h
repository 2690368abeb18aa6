#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace nq {

// The scrambler of the settings file: a Beaufort cipher over a 97-character alphabet with a
// repeating key, which is its own inverse. It keeps the file from being read or edited
// casually and protects nothing: the alphabet and the key are constants of the file format,
// not secrets.
class dsEncrypt {
  public:
    static constexpr int kAlphabetSize = 97;

    // The 94 printable ASCII characters other than the quotation mark in the program's own
    // order, then CR, LF and the quotation mark. The order and the key below are fixed for
    // all builds: files scrambled with other values cannot be read.
    static constexpr std::string_view alphabet{
        R"alphabet([C0B~;7()4#>Vf:XdQ9iq3P{T&Lc12.j5myog8|UE$WS^re?D-,]z/OGHx\M+t@J}N6*`w!R=Zv_<'Kh%psYIbFlunka A)alphabet"
        "\r\n\""};

    // Position of `c` in the alphabet, -1 when it is not there.
    static constexpr int Position(char c);

    // The key text; the key restarts at its first character on every call of Encrypt.
    void KeyString(std::string_view sKeyString) { key = sKeyString; }

    // Scrambles `mstext`, or unscrambles it: Encrypt(Encrypt(x)) == x. Nothing when `mstext`
    // holds a character outside the alphabet. A key character outside the alphabet gives no
    // output character at its positions, so an empty key gives an empty result.
    std::optional<std::string> Encrypt(std::string_view mstext) const;

  private:
    std::string key;
};

namespace detail {
constexpr std::array<int, 256> MakeAlphabetPositions() {
    std::array<int, 256> table{};
    table.fill(-1);
    for (int i = 0; i < dsEncrypt::kAlphabetSize; ++i) {
        table[static_cast<unsigned char>(dsEncrypt::alphabet[i])] = i;
    }
    return table;
}
inline constexpr std::array<int, 256> kAlphabetPositions = MakeAlphabetPositions();
}  // namespace detail

constexpr int dsEncrypt::Position(char c) {
    return detail::kAlphabetPositions[static_cast<unsigned char>(c)];
}

// Every printable ASCII character but the quotation mark once, then CR, LF and the quotation mark.
constexpr bool AlphabetIsWellFormed() {
    const std::string_view a = dsEncrypt::alphabet;
    if (a.size() != dsEncrypt::kAlphabetSize || a.substr(94) != "\r\n\"") {
        return false;
    }
    for (char c = ' '; c <= '~'; ++c) {
        if (c != '"' && (dsEncrypt::Position(c) < 0 || dsEncrypt::Position(c) >= 94 ||
                         a[dsEncrypt::Position(c)] != c || a.find(c) != a.rfind(c))) {
            return false;
        }
    }
    return true;
}
static_assert(AlphabetIsWellFormed());

// The key of the settings file, six upper-case letters. Part of the file format like the
// alphabet, not a secret: the scrambling only keeps the file from casual editing.
inline constexpr std::string_view kScramblerKey = "KEYPAD";

// True when no decimal digit scrambled with any letter of `key` gives CR or LF, so a line of
// scrambled digits can never be split when the file is read back.
constexpr bool DigitsStayOnOneLine(std::string_view key) {
    for (char digit = '0'; digit <= '9'; ++digit) {
        for (char k : key) {
            const int kp = dsEncrypt::Position(k);
            if (kp < 0) {
                continue;  // gives no character at all
            }
            const char out =
                dsEncrypt::alphabet[(kp - dsEncrypt::Position(digit) + dsEncrypt::kAlphabetSize) %
                                    dsEncrypt::kAlphabetSize];
            if (out == '\r' || out == '\n') {
                return false;
            }
        }
    }
    return true;
}

static_assert(DigitsStayOnOneLine(kScramblerKey));

}  // namespace nq
