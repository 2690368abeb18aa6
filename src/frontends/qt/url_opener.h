#pragma once

#include <QUrl>
#include <functional>

namespace nq {

// Hands an address (web page, new mail) to the desktop's handler for it; false when
// no handler took it. A function, so that tests see what would have been opened.
using UrlOpener = std::function<bool(const QUrl&)>;

// The desktop's own handlers (QDesktopServices).
UrlOpener DesktopUrlOpener();

}  // namespace nq
