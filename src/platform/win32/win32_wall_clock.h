#pragma once

#include <string>

namespace nq::win32 {

// The wall clock now, as seconds since 1970 with nine decimals ("1797579405.131009700"):
// how the startup reports print it, the same as the X11 program's, for the benchmark
// to subtract from its own clock.
std::string WallClockSeconds();

}  // namespace nq::win32
