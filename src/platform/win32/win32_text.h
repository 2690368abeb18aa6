#pragma once

#include <string>
#include <string_view>

namespace nq::win32 {

// Windows takes and gives text as UTF-16; the program speaks UTF-8.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace nq::win32
