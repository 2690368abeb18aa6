/*
 * Shows message boxes with a single OK button. The two public calls differ only in the origin they
 * hand to Run, which builds the box and blocks until it is closed.
 */
#include "frontends/qt/qt_box_presenter.h"

#include <QMessageBox>

#include "frontends/qt/unasked_box.h"

namespace nq {

void QtBoxPresenter::Show(Kind kind, const QString& title, const QString& text) {
    Run(kind, title, text, BoxOrigin::Asked);
}

void QtBoxPresenter::ShowUnasked(Kind kind, const QString& title, const QString& text) {
    Run(kind, title, text, BoxOrigin::Unasked);
}

void QtBoxPresenter::Run(Kind kind, const QString& title, const QString& text, BoxOrigin origin) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
        case Kind::Plain:
            break;
        case Kind::Information:
            icon = QMessageBox::Information;
            break;
        case Kind::Warning:
            icon = QMessageBox::Warning;
            break;
        case Kind::Error:
            icon = QMessageBox::Critical;
            break;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    // Has to come before exec(), which returns only after the box is gone. `clock` is still null
    // here until WatchTyping has been called.
    PrepareBox(box, origin, clock, watch);
    box.exec();
}

}  // namespace nq
