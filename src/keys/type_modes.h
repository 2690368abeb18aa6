#pragma once

#include <array>
#include <cstdint>

namespace nq {

// The typing modes, in the order the NumLock key cycles them.
enum TypeModeValue : int {
    kMultiTap = 0,
    kSingleTap = 1,
    kSingleTapPlus = 2,
    kNumbers = 3,
    kOff = 4,
    kNextMode = 99,  // request: the next mode in order
};

// How each mode shows itself, by mode: its name (menus, the keypad window's caption),
// the tray picture that stands for it and that picture's colour.
struct TypeModeLook {
    const char* name;
    const char* picture;
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr std::array<TypeModeLook, 5> kTypeModeLooks{{
    {"MultiTap", "trayBlue", 103, 92, 244},
    {"SingleTap", "trayGreen", 16, 245, 124},
    {"SingleTap+", "trayOlive", 28, 173, 49},
    {"Numbers", "trayYellow", 237, 245, 15},
    {"Off", "trayGray", 195, 193, 196},
}};

// Where the mode in force can be read, for those below the mode switch that only ask.
class TypeModeQuery {
  public:
    virtual ~TypeModeQuery() = default;
    virtual int GetTypeMode() const = 0;
};

}  // namespace nq
