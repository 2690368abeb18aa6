#pragma once

#include <QString>

#include "shell/box_rules.h"

namespace nq {

// Modal Yes/No questions. Behind an interface so that tests answer them without
// a nested event loop waiting for a click.
class QuestionPresenter {
  public:
    virtual ~QuestionPresenter() = default;
    // True when the user answered Yes; returns when the box is closed. What Yes does
    // and who raised the box decide the default button and the focus (BoxRules).
    virtual bool AskYesNo(const QString& title, const QString& text, YesEffect yes,
                          BoxOrigin origin) = 0;
};

}  // namespace nq
