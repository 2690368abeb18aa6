/*
 * Checks the on-screen keypad window against the real Windows desktop, reading back styles,
 * rectangles and layering through Win32 calls as well as through the window's own accessors. The
 * fixture gives each test a fresh clock and window, and the window's first callback writes its
 * close requests into a list. Effects that need messages or timers are checked only after the
 * clock's WaitFor has let them run, while direct calls are checked at once.
 */
#include <gtest/gtest.h>
#include "platform/win32/win32_api.h"

#include "frontends/win32/win32_keypad_window.h"
#include "platform/virtual_keys.h"
#include "platform/win32/win32_clock.h"

namespace nq::win32::test {
namespace {

// The member order matters: the window takes the clock and its callback writes to the list, so
// both are declared before the window, built before it and destroyed after it.
class KeypadWindowTest : public ::testing::Test {
  protected:
    // Only the close callback is supplied and the other five stay empty, so these tests must not
    // depend on what those would do.
    KeypadWindowTest()
        : window(clock, {[this](bool realExit) { closes.push_back(realExit); }, {}, {}, {}, {}}) {}

    LONG_PTR ExStyle() const { return GetWindowLongPtrW(window.Handle(), GWL_EXSTYLE); }

    Win32Clock clock;
    std::vector<bool> closes;
    Win32KeypadWindow window;
};

TEST_F(KeypadWindowTest, ATopmostToolWindowThatNeverTakesTheFocus) {
    ASSERT_TRUE(window.Created());
    EXPECT_FALSE(window.IsVisible()) << "created hidden";
    const LONG_PTR style = ExStyle();
    EXPECT_NE(style & WS_EX_TOPMOST, 0);
    EXPECT_NE(style & WS_EX_TOOLWINDOW, 0);
    EXPECT_NE(style & WS_EX_NOACTIVATE, 0);
    // Taken before showing, so that the test can tell that the foreground window stayed the same
    // one, not merely that the keypad did not become it.
    const HWND before = GetForegroundWindow();
    window.ShowWithoutFocus();
    clock.WaitFor(100);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_NE(GetForegroundWindow(), window.Handle());
    EXPECT_EQ(GetForegroundWindow(), before);
}

TEST_F(KeypadWindowTest, OpacityLayersTheWindowOnlyBelowOpaque) {
    window.ApplyOpacity(140);
    ASSERT_NE(ExStyle() & WS_EX_LAYERED, 0);
    BYTE alpha = 0;
    DWORD flags = 0;
    // This call succeeds only after layered attributes have been set on the window, so it proves
    // more than the style bit above.
    ASSERT_TRUE(GetLayeredWindowAttributes(window.Handle(), nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 140);
    EXPECT_NE(flags & LWA_ALPHA, 0u);
    window.ApplyOpacity(20);
    EXPECT_EQ(window.OpacityLevel(), 140) << "never below the slider's range";
    // Going back to opaque must clear the layered bit alone; the topmost bit is read again because
    // both live in the same extended style value.
    window.ApplyOpacity(255);
    EXPECT_EQ(ExStyle() & WS_EX_LAYERED, 0);
    EXPECT_NE(ExStyle() & WS_EX_TOPMOST, 0);
}

TEST_F(KeypadWindowTest, PlacedInTheBottomRightCornerOfTheWorkArea) {
    window.Place();
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    RECT placed{};
    GetWindowRect(window.Handle(), &placed);
    RECT client{};
    GetClientRect(window.Handle(), &client);
    HDC screen = GetDC(nullptr);
    // Expected distances are given for 96 DPI and scaled. At 144 DPI the scale is 1.5, so the
    // right gap is 10.5 pixels, the bottom gap 45 and the client width 255; the tolerance of 1
    // absorbs rounding to whole pixels.
    const double scale = GetDeviceCaps(screen, LOGPIXELSY) / 96.0;
    ReleaseDC(nullptr, screen);
    EXPECT_NEAR(work.right - placed.right, 7 * scale, 1);
    EXPECT_NEAR(work.bottom - placed.bottom, 30 * scale, 1);
    // The screen of the tests (1024 high) has room for the candidate strip below the keys.
    EXPECT_NEAR(window.StripBand(), 30 * scale, 1);
    EXPECT_NEAR(placed.bottom - placed.top, (265 + 30) * scale, 1);
    EXPECT_NEAR(client.right, 170 * scale, 1);
}

TEST_F(KeypadWindowTest, TheStripShowsTheCandidatesWithTheWordInTheTextMarked) {
    window.Place();
    window.ShowWithoutFocus();
    // The second argument is the index of the marked word, here 1 for "home"; the empty list
    // further down goes with -1.
    window.ShowCandidates({"good", "home", "gone"}, 1);
    ASSERT_EQ(window.Strip().size(), 3u);
    EXPECT_EQ(window.Strip()[1], (StripWord{"home", true}));
    EXPECT_FALSE(window.Strip()[0].marked);
    // UpdateWindow sends a pending WM_PAINT straight to the window procedure, so the painting
    // happens here without a message loop.
    UpdateWindow(window.Handle());  // drawn without a fault
    window.ShowCandidates({}, -1);
    EXPECT_TRUE(window.Strip().empty());
}

TEST_F(KeypadWindowTest, KeysLightOnlyWhileTheWindowIsShownAndOnlyKeysWithAPicture) {
    window.ColorKey(vk::Numpad5, true);
    EXPECT_FALSE(window.IsLit(vk::Numpad5)) << "hidden: nothing changes";
    window.ShowWithoutFocus();
    window.ColorKey(vk::Numpad5, true);
    EXPECT_TRUE(window.IsLit(vk::Numpad5));
    window.ColorKey(vk::Numpad5, false);
    EXPECT_FALSE(window.IsLit(vk::Numpad5));
    for (int key : {vk::Separator, vk::Return}) {
        window.ColorKey(key, true);
        EXPECT_FALSE(window.IsLit(key));
    }
}

TEST_F(KeypadWindowTest, LinesAndTheCloseBox) {
    window.UpdateCaption("  Off  ");
    EXPECT_EQ(window.ModeLine(), "Off");
    window.ShowInfo("can't find match", false);
    EXPECT_EQ(window.InfoLine(), "can't find match");
    window.ShowInfo("Not in English layout", true);
    clock.WaitFor(2700);
    EXPECT_EQ(window.InfoLine(), "") << "the earlier text's timer empties the line";

    // SendMessageW returns after the window procedure has handled the message, so the list can be
    // checked without a wait.
    SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_TRUE(IsWindow(window.Handle())) << "the window decides nothing itself";
    window.RequestExit();
    clock.WaitFor(100);
    EXPECT_EQ(closes, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace nq::win32::test
