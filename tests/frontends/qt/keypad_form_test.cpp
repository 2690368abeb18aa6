/*
 * Drives the keypad window through its public calls and synthetic mouse presses, then reads back
 * its geometry, flags, labels and key pictures. Time is simulated: timed texts and the deferred
 * exit move on when a test calls RunFor, so the timeout is checked to the millisecond. The fixture
 * loads the pictures and shows the window first, because a hidden window ignores ColorKey. The
 * last two tests look at the ImageContainer without a window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QMouseEvent>
#include <QWindow>

#include "frontends/qt/key_art.h"
#include "frontends/qt/keypad_form.h"
#include "shell/key_layout.h"
#include "ui_fixtures.h"

namespace nq::test {
namespace {

class KeypadFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form.LoadKeyPictures();
        form.show();
    }

    // Finds the picture by identity, not by pixels: copies of a QPixmap share one cacheKey until
    // one of them is changed, so an equal key means the form shows the container's own picture.
    // For kKeyPictures[5] the names tried are "key5a" (unlit) and "key5b" (lit). A null pixmap
    // gives "none", which is how dropped pictures are recognised.
    QString ShownPicture(const KeyPicture& key) const {
        const qint64 shown = form.KeyImage(key.index).cacheKey();
        for (const char* state : {"a", "b"}) {
            const QString name = QString::fromLatin1(key.base) + state;
            if (images.Picture(name).cacheKey() == shown) {
                return name;
            }
        }
        return form.KeyImage(key.index).isNull() ? "none" : "other";
    }

    sim::SimClock clock;
    ImageContainer images;
    RecordingBoxes boxes;
    // Declared last because it is built from the three members above: they are constructed before
    // it and destroyed after it.
    KeypadForm form{clock, images, boxes};
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // False passes the event on, so the watched widget still paints itself.
        return false;
    }
    int paints = 0;
};

TEST_F(KeypadFormTest, IsAFixedWhiteToolWindowWithACloseBoxOnly) {
    EXPECT_EQ(form.windowTitle(), "Numquill");
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);  // no taskbar entry
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus)) << "clicks on it type elsewhere";
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.width(), KeypadForm::kClientWidth);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(form.ModeLabel().geometry(), QRect(24, 0, 121, 13));
    EXPECT_EQ(form.InfoLabel().geometry(), QRect(0, 218, 169, 13));
    EXPECT_EQ(form.InfoLabel().palette().color(QPalette::WindowText), QColor(147, 68, 172));
    EXPECT_TRUE(form.InfoLabel().font().bold());
    EXPECT_EQ(form.ModeLine(), "Mode: ");
}

TEST_F(KeypadFormTest, AClickOnAKeyNamesItsPadKey) {
    std::vector<int> clicked;
    QObject::connect(&form, &KeypadForm::padKeyClicked, [&](int vk) { clicked.push_back(vk); });
    std::vector<int> expected;
    for (const KeyPicture& key : kKeyPictures) {
        // The middle of the key: key0 is 80 by 40, so it is pressed 40 px right of and 20 px below
        // its top left corner.
        const QPointF at(key.left + key.width / 2, key.top + key.height / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, form.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the press before it returns, so the codes arrive in the order of the
        // table and no event loop has to run.
        QApplication::sendEvent(&form, &press);
        expected.push_back(key.code);
    }
    const QPointF between(1, 1);  // the mode line's corner: no key
    QMouseEvent press(QEvent::MouseButtonPress, between, form.mapToGlobal(between), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &press);
    EXPECT_EQ(clicked, expected);
}

TEST_F(KeypadFormTest, PlacesItselfAtTheBottomRightOfTheScreen) {
    // Screens need not start at the origin. The last one spans x from -1280 to 0 and y from 200 to
    // 1224, so the window's outer edges have to end at x = -7 and y = 1194.
    for (const QRect screen : {QRect(0, 0, 1920, 1080), QRect(0, 0, 1024, 768),
                               QRect(1920, 0, 3840, 2160), QRect(-1280, 200, 1280, 1024)}) {
        form.PlaceKeypadWindow(screen);
        const QRect outer = form.frameGeometry();
        // The keypad's height, and the candidate strip's band below it.
        EXPECT_EQ(outer.height(), KeypadForm::kOuterHeight + KeypadForm::kStripHeight)
            << screen.width();
        EXPECT_EQ(form.width(), KeypadForm::kClientWidth);
        // Right edge 7 px, bottom edge 30 px in from the screen's.
        EXPECT_EQ(screen.x() + screen.width() - (outer.x() + outer.width()), 7) << screen.width();
        EXPECT_EQ(screen.y() + screen.height() - (outer.y() + outer.height()), 30)
            << screen.width();
    }
}

TEST_F(KeypadFormTest, OnAScreenTooShortForTheStripTheWindowKeepsItsHeight) {
    // Room for the keypad and the gap under it, with 10 px to spare, which is too little for the
    // strip.
    const QRect screen(0, 0, 640, KeypadForm::kOuterHeight + KeypadForm::kBottomGap + 10);
    form.PlaceKeypadWindow(screen);
    EXPECT_EQ(form.frameGeometry().height(), KeypadForm::kOuterHeight);
    EXPECT_FALSE(form.StripLabel().isVisible());
    EXPECT_EQ(screen.bottom() - form.frameGeometry().bottom(), 30);
}

TEST_F(KeypadFormTest, TheCandidateStripShowsTheWordsBelowTheKeysTheOneInTheTextMarked) {
    form.PlaceKeypadWindow(QRect(0, 0, 1920, 1080));
    const QLabel& strip = form.StripLabel();
    ASSERT_TRUE(strip.isVisible());
    // Below the information line and so below every key picture, inside the window.
    EXPECT_GT(strip.geometry().top(), form.InfoLabel().geometry().bottom());
    EXPECT_LE(strip.geometry().bottom(), form.rect().bottom());
    for (const KeyPicture& key : kKeyPictures) {
        EXPECT_FALSE(strip.geometry().intersects(QRect(key.left, key.top, key.width, key.height)));
    }
    // Pixels of the lit key colour in the strip's band: where the marked word stands.
    auto markedPixels = [&] {
        const QImage band = form.grab(strip.geometry()).toImage();
        int count = 0;
        for (int y = 0; y < band.height(); ++y) {
            for (int x = 0; x < band.width(); ++x) {
                count += band.pixelColor(x, y) == QColor(178, 172, 255) ? 1 : 0;
            }
        }
        return count;
    };

    // Index 1 marks "home". The angle brackets must arrive escaped: the label's text is markup, so
    // a raw bracketed word would be taken for a tag and not be seen.
    form.ShowCandidates({"good", "home", "<gone>"}, 1);
    for (const char* word : {"good", "home", "&lt;gone&gt;"}) {
        EXPECT_TRUE(strip.text().contains(word)) << word;
    }
    EXPECT_GT(markedPixels(), 50);

    // Index -1 stands for no marked word, so the lit colour must vanish altogether.
    form.ShowCandidates({"good", "home"}, -1);
    EXPECT_EQ(markedPixels(), 0);

    form.ShowCandidates({}, -1);
    EXPECT_TRUE(strip.text().isEmpty());
}

TEST_F(KeypadFormTest, EveryKeyLightsAndComesBack) {
    for (const KeyPicture& key : kKeyPictures) {
        form.ColorKey(key.code, true);
        EXPECT_EQ(ShownPicture(key), QString(key.base) + "b");
        for (const KeyPicture& other : kKeyPictures) {
            if (other.index != key.index) {
                ASSERT_EQ(ShownPicture(other), QString(other.base) + "a") << key.base;
            }
        }
        form.ColorKey(key.code, false);
        EXPECT_EQ(ShownPicture(key), QString(key.base) + "a");
        EXPECT_EQ(form.KeyImage(key.index).deviceIndependentSize(), QSizeF(key.width, key.height));
    }
}

TEST_F(KeypadFormTest, TheLitPictureIsPaintedBeforeTheEventLoopRuns) {
    PaintCounter counter;
    QLabel* five = form.findChild<QLabel*>("keypic5");
    ASSERT_NE(five, nullptr);
    // A window that is not exposed yet is not painted, and paints still queued from showing it
    // would be counted too. Hence the wait and the emptied event queue before the filter goes in.
    ASSERT_TRUE(WaitUntil([&] { return form.windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();
    five->installEventFilter(&counter);
    // 101 is the code of the five key. No events are processed between this call and the check, so
    // the paint has to happen inside ColorKey.
    form.ColorKey(101, true);
    EXPECT_GE(counter.paints, 1);
}

TEST_F(KeypadFormTest, KeysWithoutAPictureAndAHiddenWindowChangeNothing) {
    for (int code : {108, 13, 0, 112, 95}) {
        form.ColorKey(code, true);
    }
    for (const KeyPicture& key : kKeyPictures) {
        EXPECT_EQ(ShownPicture(key), QString(key.base) + "a");
    }
    form.hide();
    form.ColorKey(101, true);
    EXPECT_EQ(ShownPicture(kKeyPictures[5]), "key5a");
}

TEST_F(KeypadFormTest, TheModeLineLosesSurroundingBlanks) {
    for (const auto& [given, shown] :
         {std::pair{"Off", "Off"}, std::pair{"  Off  ", "Off"},
          std::pair{"\tSingleTap+ ", "SingleTap+"}, std::pair{"   ", ""}}) {
        form.UpdateCaption(given);
        EXPECT_EQ(form.ModeLine(), shown);
    }
}

TEST_F(KeypadFormTest, ATimedTextGoesAfter2500Ms) {
    form.ShowInfo("can't find match", false);
    // One millisecond short of the limit the text is still there; the next one brings the clock to
    // 2500 and clears it.
    clock.RunFor(2499);
    EXPECT_EQ(form.InfoLine(), "can't find match");
    clock.RunFor(1);
    EXPECT_EQ(form.InfoLine(), "");
}

TEST_F(KeypadFormTest, AStickyTextStaysUnlessAnEarlierTimerIsStillRunning) {
    form.ShowInfo("Not in English layout", true);
    clock.RunFor(10000);
    EXPECT_EQ(form.InfoLine(), "Not in English layout");

    // This text's timer starts at 0. The sticky text replaces it at 1000 but does not stop that
    // timer, so it is still up at 1000 + 1499 = 2499 and is cleared at 2500.
    form.ShowInfo("'hello' was added", false);
    clock.RunFor(1000);
    form.ShowInfo("Not in English layout", true);
    clock.RunFor(1499);
    EXPECT_EQ(form.InfoLine(), "Not in English layout");
    clock.RunFor(1);
    EXPECT_EQ(form.InfoLine(), "");  // the first text's timer empties whatever is there
}

TEST_F(KeypadFormTest, OpacityIsKeptWithinTheSlidersRangeAndTheWindowStaysOnTop) {
    struct Case {
        int value;
        int applied;
    };
    // Values outside 140 to 255 go to the nearer end: 139, 0 and -5 give 140, and 300 gives 255.
    // The lower end keeps the window from becoming invisible.
    for (const Case c : {Case{140, 140}, Case{225, 225}, Case{255, 255}, Case{0, 140},
                         Case{-5, 140}, Case{139, 140}, Case{300, 255}}) {
        form.ChangeOpacity(c.value);
        EXPECT_EQ(form.OpacityLevel(), c.applied) << c.value;
        // One opacity step is 1/255, about 0.0039, so the tolerance forgives a rounding of one
        // step but not of two.
        EXPECT_NEAR(form.windowOpacity(), c.applied / 255.0, 0.005) << c.value;
        EXPECT_TRUE(form.IsTopMost());
        EXPECT_TRUE(form.isVisible());
    }
}

TEST_F(KeypadFormTest, ClosingHidesTheWindowAndDropsThePictures) {
    int exits = 0;
    QObject::connect(&form, &KeypadForm::exiting, [&] { ++exits; });
    // close() returns false when the close event is refused: the window hides itself, the pictures
    // go, and no exit is announced.
    EXPECT_FALSE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(exits, 0);
    for (const KeyPicture& key : kKeyPictures) {
        EXPECT_EQ(ShownPicture(key), "none");
    }
    form.ShowKeypadWindow();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ShownPicture(kKeyPictures[0]), "key0a");
}

TEST_F(KeypadFormTest, WithoutATrayClosingMinimisesAndKeepsATaskbarEntry) {
    form.SetTrayAvailable(false);
    // Qt hides a window whose flags are changed through setWindowFlags, so it is shown again
    // before its flags and its closing are checked.
    form.show();
    EXPECT_NE(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    form.close();
    EXPECT_TRUE(form.isMinimized());
    // To Qt a minimised window still counts as visible; the pictures stay loaded as well, unlike
    // when closing hides the window.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(ShownPicture(kKeyPictures[3]), "key3a");
}

TEST_F(KeypadFormTest, CloseForGoodRunsTheExitOnceEvenWhileHidden) {
    int exits = 0;
    QObject::connect(&form, &KeypadForm::exiting, [&] { ++exits; });
    form.hide();
    // Unlike close(), which hides the window and announces nothing, this emits exiting, and a
    // window already hidden must not swallow it.
    form.CloseForGood();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(form.realyExit);
}

TEST_F(KeypadFormTest, AnExitAskedFromTheHookWaitsForTheNextTurn) {
    int exits = 0;
    QObject::connect(&form, &KeypadForm::exiting, [&] { ++exits; });
    form.RequestExit();
    EXPECT_EQ(exits, 0);
    clock.RunFor(1);
    EXPECT_EQ(exits, 1);
}

TEST(ImageContainerTest, HoldsThirtyFiveNamedPicturesInTheirSizesAndColours) {
    const ImageContainer images;
    EXPECT_EQ(images.Names().size(), 35);
    for (const KeyPicture& key : kKeyPictures) {
        for (const bool lit : {false, true}) {
            const QString name = QString::fromLatin1(key.base) + (lit ? "b" : "a");
            const QImage picture = images.Picture(name).toImage();
            ASSERT_EQ(picture.size(), QSize(key.width, key.height)) << name.toStdString();
            EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0) << name.toStdString();
            EXPECT_EQ(picture.pixelColor(5, key.height - 10), lit ? kKeyFaceLit : kKeyFace)
                << name.toStdString();
        }
    }
    for (int mode = 0; mode < 5; ++mode) {
        const QString name = ImageContainer::TrayPictureName(mode);
        const QImage picture = images.Picture(name).toImage();
        ASSERT_EQ(picture.size(), QSize(16, 16)) << name.toStdString();
        EXPECT_EQ(picture.pixelColor(1, 8), ImageContainer::ModeColour(mode)) << name.toStdString();
        EXPECT_FALSE(images.Icon(name).isNull());
    }
    EXPECT_EQ(ImageContainer::TrayPictureName(0), "trayBlue");
    EXPECT_EQ(ImageContainer::TrayPictureName(4), "trayGray");
    EXPECT_TRUE(images.Picture("nothing").isNull());
}

TEST(ImageContainerTest, PaintsSharpPicturesOnHighDensityScreens) {
    // At ratio 2 the pixmap has twice the pixels each way, 160 by 80, yet still takes up 80 by 40
    // in layout units, so the key keeps its place and size in the window.
    const ImageContainer images(2.0);
    const QPixmap key = images.Picture("key0a");
    EXPECT_EQ(key.size(), QSize(160, 80));
    EXPECT_EQ(key.deviceIndependentSize(), QSizeF(80, 40));
}

}  // namespace
}  // namespace nq::test
