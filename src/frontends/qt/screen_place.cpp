/*
 * Sizes and places a window inside the primary screen's available area, leaving room for a frame
 * of assumed thickness.
 */
#include "frontends/qt/screen_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "shell/window_fit.h"

namespace nq {

void PlaceOnScreen(QWidget& window, int width, int height, bool resizable) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        if (resizable) {
            window.resize(width, height);
        }
        return;
    }
    const QRect free = screen->availableGeometry();
    constexpr int kFrame = 4;
    constexpr int kFrameTop = 30;
    const ScreenBox box =
        FitWindow(width, height, resizable, {free.x(), free.y(), free.width(), free.height()},
                  kFrame, kFrameTop);
    if (resizable) {
        window.resize(box.width, box.height);
    }
    // move() takes the corner of the frame, not of the contents, so the allowance comes off: a box
    // at 100, 80 moves the window to 96, 50.
    window.move(box.left - kFrame, box.top - kFrameTop);
}

}  // namespace nq
