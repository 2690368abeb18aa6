#pragma once

// The Windows API for the program's Win32 files: windows.h without its VkKeyScan
// macro, which would rename the key sink's method of the same name. Included before
// any other Windows header.
#include <windows.h>

#ifdef VkKeyScan
#undef VkKeyScan
#endif
