#pragma once

#include "frontends/qt/box_presenter.h"

namespace nq {

// QMessageBox, kept above the always-on-top keypad window.
class QtBoxPresenter : public BoxPresenter {
  public:
    void Show(Kind kind, const QString& title, const QString& text) override;
};

}  // namespace nq
