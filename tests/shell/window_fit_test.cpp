// Our windows open on the screen: centred, shrunk to the free area when they may be
// resized, and with the title bar on the screen when they may not.
#include "shell/window_fit.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

TEST(WindowFit, OpensCentredAndWhollyOnTheFreeArea) {
    const struct {
        const char* name;
        int width, height;
        bool resizable;
        ScreenBox area;
        ScreenBox expected;
    } cases[] = {
        {"fits", 640, 520, true, {0, 0, 1920, 1080}, {640, 290, 640, 520}},
        // 2x: a 1920x1080 screen is 960x540 logical pixels, less a 30 px panel.
        {"shrinks_at_2x", 640, 520, true, {0, 30, 960, 510}, {160, 54, 640, 482}},
        {"panel_on_the_left", 640, 520, true, {48, 0, 800, 600}, {128, 50, 640, 520}},
        {"fixed_too_big_keeps_its_title_bar_on",
         584,
         426,
         false,
         {0, 0, 480, 320},
         {4, 24, 584, 426}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitWindow(c.width, c.height, c.resizable, c.area, 4, 24), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace nq
