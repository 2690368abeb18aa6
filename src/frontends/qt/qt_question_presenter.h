#pragma once

#include "frontends/qt/question_presenter.h"
#include "shell/box_rules.h"

namespace nq {

// QMessageBox with Yes and No, kept above the always-on-top keypad window.
class QtQuestionPresenter : public QuestionPresenter {
  public:
    bool AskYesNo(const QString& title, const QString& text, YesEffect yes,
                  BoxOrigin origin) override;
    void WatchTyping(Clock& clock, TypingWatch watch) {
        this->clock = &clock;
        this->watch = std::move(watch);
    }

  private:
    Clock* clock = nullptr;
    TypingWatch watch;
};

}  // namespace nq
