#pragma once

#include <memory>

#include "frontends/qt/box_presenter.h"
#include "frontends/qt/numquill_app.h"
#include "frontends/qt/question_presenter.h"
#include "frontends/qt/words_window.h"

namespace nq {

// Owns the Words window of the running program: made when the tray menu's "Words" or the
// settings dialog's "Words" button asks for it, shown modeless, and brought to the front
// when asked again. Its changes reach typing at the start of the next word.
class WordsHost {
  public:
    // `questions`: what asks before an import that may lower priorities.
    WordsHost(NumquillApp& program, BoxPresenter& boxes, QuestionPresenter* questions = nullptr);
    ~WordsHost();
    WordsHost(const WordsHost&) = delete;
    WordsHost& operator=(const WordsHost&) = delete;

    void Show();
    WordsWindow* Window() const { return window.get(); }

  private:
    NumquillApp& program;
    BoxPresenter& boxes;
    QuestionPresenter* questions;
    std::unique_ptr<WordsWindow> window;
    QMetaObject::Connection trayItem;
};

}  // namespace nq
