#pragma once

#include <array>

namespace nq {

// One of the fifteen key images of the keypad window, in logical pixels of the
// window's client area. The picture names are base + "a" (normal) and base + "b"
// (lit); the face shows the pad symbol small in the upper-left corner and the
// key's role larger.
struct KeyPicture {
    int index;  // keypic(index)
    int code;   // the virtual-key code that lights it
    const char* base;
    const char* symbol;
    const char* role;
    int left;
    int top;
    int width;
    int height;
};

// The layout of a PC numeric pad without NumLock and Enter; columns 38 px apart
// while the pictures are 40 wide, so neighbours overlap by 2 px. Ordered by index.
inline constexpr std::array<KeyPicture, 15> kKeyPictures = {{
    {0, 96, "key0", "0", "space", 8, 176, 80, 40},
    {1, 97, "key1", "1", "pqrs", 8, 136, 40, 40},
    {2, 98, "key2", "2", "tuv", 46, 136, 40, 40},
    {3, 99, "key3", "3", "wxyz", 84, 136, 40, 40},
    {4, 100, "key4", "4", "ghi", 8, 96, 40, 40},
    {5, 101, "key5", "5", "jkl", 46, 96, 40, 40},
    {6, 102, "key6", "6", "mno", 84, 96, 40, 40},
    {7, 103, "key7", "7", "sym", 8, 56, 40, 40},
    {8, 104, "key8", "8", "abc", 46, 56, 40, 40},
    {9, 105, "key9", "9", "def", 84, 56, 40, 40},
    {10, 111, "keyprev", "/", "prev", 46, 16, 40, 40},
    {11, 106, "keynext", "*", "next", 84, 16, 40, 40},
    {12, 109, "keyback", "-", "back", 122, 16, 40, 40},
    {13, 107, "keycap", "+", "aA", 122, 56, 40, 80},
    {14, 110, "keyadd", ".", "add", 84, 176, 40, 40},
}};

// The key image lit by a virtual-key code; nullptr for codes without one
// (108, Enter and anything else).
inline const KeyPicture* FindKeyPicture(int code) {
    for (const KeyPicture& key : kKeyPictures) {
        if (key.code == code) {
            return &key;
        }
    }
    return nullptr;
}

}  // namespace nq
