/*
 * Asks a modal Yes/No question and turns the button that closed the box into a bool.
 */
#include "frontends/qt/qt_question_presenter.h"

#include <QMessageBox>

#include "frontends/qt/unasked_box.h"

namespace nq {

bool QtQuestionPresenter::AskYesNo(const QString& title, const QString& text, YesEffect yes,
                                   BoxOrigin origin) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No);
    const bool yesDefault = BoxRules::DefaultAnswer(yes) == Answer::Yes;
    box.setDefaultButton(yesDefault ? QMessageBox::Yes : QMessageBox::No);
    // Esc and the close box count as No even when Yes is the default button, so only an explicit
    // Yes returns true.
    box.setEscapeButton(QMessageBox::No);
    PrepareBox(box, origin, clock, watch);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace nq
