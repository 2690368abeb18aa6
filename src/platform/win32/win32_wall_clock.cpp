/*
 * Prints the system time as decimal seconds, in whole-number arithmetic so that no digit is lost.
 */
#include "platform/win32/win32_wall_clock.h"

#include <cstdio>

#include "platform/win32/win32_api.h"

namespace nq::win32 {

std::string WallClockSeconds() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const unsigned long long since1970 = ticks - 116444736000000000ULL;  // 100 ns units
    char text[40];
    // A remainder of 1310097 ticks becomes 131009700 ns; padding to nine digits keeps leading
    // zeros.
    std::snprintf(text, sizeof text, "%llu.%09llu", since1970 / 10000000ULL,
                  (since1970 % 10000000ULL) * 100ULL);
    return text;
}

}  // namespace nq::win32
