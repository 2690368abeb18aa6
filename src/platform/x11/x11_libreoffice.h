#pragma once

#include <string>

namespace nq::x11 {

// Whether a window's class is one of LibreOffice's (Writer, Calc, ...), whichever
// toolkit draws it.
bool IsLibreOfficeClass(const std::string& windowClass);

}  // namespace nq::x11
