#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nq {

// The phone keypad laid over the numeric pad: the numeric pad's rows are a phone's
// rows upside down, so a, b, c sit on pad 8 and the punctuation marks on pad 7.

// Constants, searched by position.
inline constexpr std::string_view kNextLetterList =
    "b,c,a,e,f,d,h,i,g,k,l,j,n,o,m,q,r,s,p,u,v,t,x,y,z,w";
inline constexpr std::string_view kKeyFirstCharList = "p,t,w,g,j,m,.,a,d";
inline constexpr std::string_view kLetterDigitList =
    "8,8,8,9,9,9,4,4,4,5,5,5,6,6,6,1,1,1,1,2,2,2,3,3,3,3";
inline constexpr std::string_view kCodeDigitList = "7,8,9,4,5,6,1,2,3";
// The 32 marks of pad 7 in cycle order.
inline constexpr std::string_view punctuationCycle = ".,?;:!@#$%^&*()-+~'`/\\|<>{}[]_=\"";
// Typed with Shift on a US layout ("+" twice, as the set has always held it).
inline constexpr std::string_view shiftedSymbols = "?:!@#$%^&*()+~|<>{}_+\"";
// Typed without Shift.
inline constexpr std::string_view unshiftedChars =
    "abcdefghijklmnopqrstuvwxyz,./;'[]\\=-`1234567890";

// Each shifted symbol and the character that shares its key on a US layout.
inline constexpr std::array<std::pair<char, char>, 21> shiftPairs{{
    {':', ';'}, {'?', '/'}, {'<', ','}, {'>', '.'},  {'~', '`'}, {'!', '1'}, {'@', '2'},
    {'#', '3'}, {'$', '4'}, {'%', '5'}, {'^', '6'},  {'&', '7'}, {'*', '8'}, {'(', '9'},
    {')', '0'}, {'_', '-'}, {'+', '='}, {'"', '\''}, {'{', '['}, {'}', ']'}, {'|', '\\'},
}};

// Phone-key codes handed to the prediction driver.
inline constexpr int kCodeNext = 9;
inline constexpr int kCodeSpace = 10;
inline constexpr int kCodePrevious = 11;
inline constexpr int kCodeDelete = 12;

// The tables that installing the hook builds from the constants above.
struct KeypadTables {
    // Index: pad key code - 96 (0..10), 11 for /, 12 for -. Value: phone-key code.
    std::array<int, 15> padCodes{};
    // Index: lower-case letter - 'a'. Value: the next letter on the same key.
    std::array<std::string, 26> nextLetter;
    // Index: pad digit - 1. Value: the first character of that key.
    std::array<std::string, 9> keyFirstChar;
    // Index: lower-case letter - 'a'. Value: the pad digit of its key.
    std::array<std::string, 26> letterDigit;
    bool built = false;

    void Build();
};

// Pad digit of a lower-case letter (0 for anything else), and of a phone-key code 0..8.
int LetterDigit(char c);
int CodeDigit(int code);
// Splits a comma-separated constant into its pieces.
std::vector<std::string> SplitList(std::string_view list);

}  // namespace nq
