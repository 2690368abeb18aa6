#pragma once

#include <QString>

namespace nq {

// Modal Yes/No questions. Behind an interface so that tests answer them without
// a nested event loop waiting for a click.
class QuestionPresenter {
  public:
    virtual ~QuestionPresenter() = default;
    // True when the user answered Yes; returns when the box is closed.
    virtual bool AskYesNo(const QString& title, const QString& text) = 0;
};

}  // namespace nq
