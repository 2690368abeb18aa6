/*
 * Opens addresses through Qt's desktop services and returns their success flag.
 */
#include "frontends/qt/url_opener.h"

#include <QDesktopServices>

namespace nq {

UrlOpener DesktopUrlOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

}  // namespace nq
