#pragma once

#include <QColor>
#include <QPixmap>

#include "shell/key_layout.h"

namespace nq {

// Our own artwork, painted at run time so that it is sharp at any scale.

// The face colours of a key: pale lavender, and blue-violet while lit.
inline const QColor kKeyFace{229, 227, 255};
inline const QColor kKeyFaceLit{178, 172, 255};

// A raised key with black lettering on a transparent background, at the key's
// logical size and the given device pixel ratio.
QPixmap PaintKeyPicture(const KeyPicture& key, bool lit, qreal devicePixelRatio);

// The tray picture: a light keypad emblem on the colour of a typing mode, `size`
// logical pixels square.
QPixmap PaintTrayPicture(const QColor& colour, int size, qreal devicePixelRatio);

}  // namespace nq
