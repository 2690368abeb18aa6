/*
 * Compares the first eleven characters without regard to case, so "LibreOffice-Writer" matches and
 * "libre" is too short.
 */
#include "platform/x11/x11_libreoffice.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace nq::x11 {

bool IsLibreOfficeClass(const std::string& windowClass) {
    constexpr std::string_view kPrefix = "libreoffice";
    return windowClass.size() >= kPrefix.size() &&
           std::equal(kPrefix.begin(), kPrefix.end(), windowClass.begin(), [](char a, char b) {
               // The cast keeps tolower defined for bytes above 127.
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace nq::x11
