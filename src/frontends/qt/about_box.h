#pragma once

#include <QString>

#include "frontends/qt/box_presenter.h"

namespace nq {

// "Numquill <version>", a line break, and the credits.
QString AboutText();

// The About box.
void ShowAbout(BoxPresenter& boxes);

}  // namespace nq
