#pragma once

#include <fcitx/inputcontextproperty.h>

#include "platform/desktop.h"

namespace nq {

// What tells the fields apart for the engine: a number of its own per fcitx5 input
// context, never 0, never reused while the process lives.
class FieldId : public fcitx::InputContextProperty {
  public:
    explicit FieldId(WindowId id) : id(id) {}
    WindowId Id() const { return id; }

  private:
    WindowId id;
};

}  // namespace nq
