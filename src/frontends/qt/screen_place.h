#pragma once

class QWidget;

namespace nq {

// Puts a window of ours on the primary screen's free area by the shell's rule
// (FitWindow): centred, shrunk to the area when resizable and larger than it, its title
// bar on the screen at any scale. The frame is not known before the first showing: a
// usual one is allowed for.
void PlaceOnScreen(QWidget& window, int width, int height, bool resizable);

}  // namespace nq
