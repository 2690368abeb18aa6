#pragma once

#include "frontends/qt/box_presenter.h"
#include "shell/box_rules.h"

namespace nq {

// QMessageBox, kept above the always-on-top keypad window.
class QtBoxPresenter : public BoxPresenter {
  public:
    void Show(Kind kind, const QString& title, const QString& text) override;
    void ShowUnasked(Kind kind, const QString& title, const QString& text) override;
    // Where the keyboard stands, once the program runs; boxes before then come at once.
    void WatchTyping(Clock& clock, TypingWatch watch) {
        this->clock = &clock;
        this->watch = std::move(watch);
    }

  private:
    void Run(Kind kind, const QString& title, const QString& text, BoxOrigin origin);

    Clock* clock = nullptr;
    TypingWatch watch;
};

}  // namespace nq
