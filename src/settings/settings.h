#pragma once

#include <cstdint>

namespace nq {

// The settings of the program, in the order the settings file stores them.
// Zero until read; the file reader gives every field a value, its default where the file
// cannot say.
struct Settings {
    int alphaLevel = 0;        // keypad window opacity, 255 = opaque
    int startMode = 0;         // typing mode at startup
    int checkUpdates = 0;      // 0/1
    int startMinimized = 0;    // 0/1
    int startWithWindows = 0;  // 0/1: start with the desktop session
    int fastDelete = 0;        // 0/1
    int autoAdd = 0;           // 0/1
    int saveLastMode = 0;      // 0/1
    int useWordBefore = 0;     // 0/1: order the candidates by the word before
};

}  // namespace nq
