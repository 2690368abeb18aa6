/*
 * Computes a window's size and position inside a screen area, leaving room for its frame.
 */
#include "shell/window_fit.h"

#include <algorithm>

namespace nq {

ScreenBox FitWindow(int width, int height, bool resizable, const ScreenBox& area, int frame,
                    int frameTop) {
    // At least 1, so a tiny area never gives a zero or negative size.
    const int roomWidth = std::max(1, area.width - 2 * frame);
    const int roomHeight = std::max(1, area.height - frameTop - frame);
    ScreenBox box{0, 0, width, height};
    if (resizable) {
        box.width = std::min(width, roomWidth);
        box.height = std::min(height, roomHeight);
    }
    // Centred on the area, then moved back onto it: the top-left corner wins.
    box.left = area.left + frame + (roomWidth - box.width) / 2;
    box.top = area.top + frameTop + (roomHeight - box.height) / 2;
    // A fixed width of 900 in a room of 800 is centred 50 too far left; this moves it back to the
    // edge.
    box.left = std::max(box.left, area.left + frame);
    box.top = std::max(box.top, area.top + frameTop);
    return box;
}

}  // namespace nq
