#pragma once

#include <memory>

#include "frontends/qt/box_presenter.h"
#include "frontends/qt/learn_dialog.h"
#include "frontends/qt/numquill_app.h"
#include "frontends/qt/question_presenter.h"

namespace nq {

// Owns the learning dialog of the running program: made when the settings dialog
// asks for it, shown modeless, and closed for good with the settings dialog or at
// exit (a run under way is abandoned first, nothing of it written).
class LearningHost {
  public:
    LearningHost(NumquillApp& program, BoxPresenter& boxes, QuestionPresenter& questions)
        : program(program), boxes(boxes), questions(questions) {}
    ~LearningHost();
    LearningHost(const LearningHost&) = delete;
    LearningHost& operator=(const LearningHost&) = delete;

    void Show();
    void Close();
    LearnDialog* Dialog() const { return dialog.get(); }

  private:
    NumquillApp& program;
    BoxPresenter& boxes;
    QuestionPresenter& questions;
    std::unique_ptr<LearnDialog> dialog;
};

}  // namespace nq
