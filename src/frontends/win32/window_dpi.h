#pragma once

#include "platform/win32/win32_api.h"

namespace nq::win32 {

// The dots per inch of the monitor the window is on (of the screen without a window).
UINT WindowDpi(HWND window);

}  // namespace nq::win32
