#pragma once

#include <QFont>

namespace nq {

// The bold sans-serif of the keypad window's lines and key faces, at a size in
// logical pixels; the classic UI face where it exists, a clean sans otherwise.
QFont UiFont(int pixelSize, bool bold = true);

}  // namespace nq
