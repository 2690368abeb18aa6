/*
 * Builds a mailto link and hands it to the opener; a false result leads to the box with the
 * address.
 */
#include "frontends/qt/feedback.h"

namespace nq {

// QUrl's default tolerant parsing accepts the unescaped space in the subject.
QUrl FeedbackMailUrl(const QString& address) {
    return QUrl("mailto:" + address + "?subject=Numquill bug/feedback");
}

void SendFeedback(const UrlOpener& open, BoxPresenter& boxes, const QString& address) {
    if (open(FeedbackMailUrl(address))) {
        return;
    }
    boxes.Show(BoxPresenter::Kind::Plain, "Numquill",
               "Could not open a new email message window, please send your but/feedback to:\n" +
                   address + "\nThank You");
}

}  // namespace nq
