#pragma once

#include "frontends/qt/question_presenter.h"

namespace nq {

// QMessageBox with Yes and No, kept above the always-on-top keypad window.
class QtQuestionPresenter : public QuestionPresenter {
  public:
    bool AskYesNo(const QString& title, const QString& text) override;
};

}  // namespace nq
