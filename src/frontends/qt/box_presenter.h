#pragma once

#include <QString>

namespace nq {

// Modal message boxes with an OK button. Behind an interface so that tests see
// the boxes without a nested event loop waiting for a click.
class BoxPresenter {
  public:
    enum class Kind { Plain, Information, Warning, Error };

    virtual ~BoxPresenter() = default;
    // Returns when the user closed the box.
    virtual void Show(Kind kind, const QString& title, const QString& text) = 0;
    // A box that comes up on its own, not at the user's asking (BoxRules): it waits
    // for a pause in the typing and does not take the focus.
    virtual void ShowUnasked(Kind kind, const QString& title, const QString& text) {
        Show(kind, title, text);
    }
};

}  // namespace nq
