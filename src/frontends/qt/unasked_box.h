#pragma once

#include <QMessageBox>

#include "shell/box_rules.h"

namespace nq {

// Brings a box up as BoxRules say for its origin: one that comes unasked waits for a
// pause in the typing and appears without taking the focus from the user's window.
void PrepareBox(QMessageBox& box, BoxOrigin origin, Clock* clock, const TypingWatch& watch);

}  // namespace nq
