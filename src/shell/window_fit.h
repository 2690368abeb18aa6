#pragma once

namespace nq {

// A rectangle on the screen, in the toolkit's logical pixels.
struct ScreenBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenBox&) const = default;
};

// Where a window of ours opens: centred on the screen's free area (without panels), at
// the size it asks for or smaller where that area is smaller (a resizable window), never
// partly off the area when it fits, and with its top-left corner (its title bar) on the
// area when it does not (a window of fixed size). `frame`: what the window manager adds
// on each side and above (the title bar counted in `frameTop`).
ScreenBox FitWindow(int width, int height, bool resizable, const ScreenBox& area, int frame,
                    int frameTop);

}  // namespace nq
