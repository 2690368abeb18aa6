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
};

}  // namespace nq
