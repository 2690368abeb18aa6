#include "ui/qt_question_presenter.h"

#include <QMessageBox>

namespace nq {

bool QtQuestionPresenter::AskYesNo(const QString& title, const QString& text) {
    QString shown = text;
    shown.replace("\r\n", "\n");  // the texts keep their CR LF line ends; a label shows LF
    QMessageBox box(QMessageBox::NoIcon, title, shown, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace nq
