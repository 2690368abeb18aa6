#pragma once

#include <QString>
#include <QUrl>

#include "frontends/qt/box_presenter.h"
#include "frontends/qt/url_opener.h"

namespace nq {

// The new-mail address for feedback: "mailto:" address "?subject=Numquill bug/feedback".
QUrl FeedbackMailUrl(const QString& address);

// Opens a new feedback mail in the user's mail program; when none opens, a box gives
// the address to write to by hand.
void SendFeedback(const UrlOpener& open, BoxPresenter& boxes, const QString& address);

}  // namespace nq
