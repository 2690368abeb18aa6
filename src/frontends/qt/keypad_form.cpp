#include "frontends/qt/keypad_form.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "frontends/qt/ui_font.h"
#include "shell/key_layout.h"
#include "shell/strip_layout.h"

namespace nq {

namespace {

constexpr int kLabelFontPx = 11;  // 8.25 pt at 96 dots per inch
const QColor kInfoColour{147, 68, 172};
// The word in the text stands on the face colour of a lit key.
const QColor kMarkedColour{178, 172, 255};

// Fixed frame with a close box only, no taskbar entry. It never takes the focus: a click
// on its keys types into the application in front.
constexpr Qt::WindowFlags kTrayWindowFlags = Qt::Tool | Qt::CustomizeWindowHint |
                                             Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                             Qt::WindowDoesNotAcceptFocus;
// Without a tray the taskbar entry and the minimise box are the way back.
constexpr Qt::WindowFlags kTraylessWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
    Qt::WindowDoesNotAcceptFocus | Qt::WindowMinimizeButtonHint;

QString TrimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return QString::fromStdString(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

QLabel* MakeLine(QWidget* parent, const QRect& geometry, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(UiFont(kLabelFontPx));
    return label;
}

}  // namespace

KeypadForm::KeypadForm(Clock& clock, const ImageContainer& images, BoxPresenter& boxes,
                       QWidget* parent)
    : QWidget(parent, kTrayWindowFlags),
      images(images),
      boxes(boxes),
      tmrClrInfo(clock.CreateTimer([this] {
          tmrClrInfo->Stop();
          lblInfo->clear();
      })),
      exitTimer(clock.CreateTimer([this] { CloseForGood(); })) {
    setObjectName("frmMain");
    setWindowTitle("Numquill");
    // The keys typed on the pad go to the application in front: showing the window
    // must never take the keyboard focus from it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);
    setFixedSize(kClientWidth, kOuterHeight + kStripHeight);

    for (const KeyPicture& key : kKeyPictures) {
        auto* image = new QLabel(this);
        image->setObjectName(QString("keypic%1").arg(key.index));
        image->setGeometry(key.left, key.top, key.width, key.height);
        keypic[static_cast<std::size_t>(key.index)] = image;
    }
    lblMode = MakeLine(this, QRect(24, 0, 121, 13), "lblMode");
    lblMode->setText("Mode: ");
    lblInfo = MakeLine(this, QRect(0, 218, 169, 13), "lblInfo");
    QPalette info = lblInfo->palette();
    info.setColor(QPalette::WindowText, kInfoColour);
    lblInfo->setPalette(info);
    lblStrip = MakeLine(this, QRect(0, kOuterHeight, kClientWidth, kStripHeight), "lblStrip");
    lblStrip->setFont(UiFont(kLabelFontPx, false));
    lblStrip->setTextFormat(Qt::RichText);
    lblStrip->setWordWrap(true);
    lblStrip->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStrip->setContentsMargins(3, 1, 3, 0);  // words clear of the window's edges
}

KeypadForm::~KeypadForm() = default;

bool KeypadForm::PointerOverKeypad() const {
    return isVisible() && frameGeometry().contains(QCursor::pos());
}

void KeypadForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        for (const KeyPicture& key : kKeyPictures) {
            if (QRect(key.left, key.top, key.width, key.height).contains(at)) {
                emit padKeyClicked(key.code);
                event->accept();
                return;
            }
        }
    }
    QWidget::mousePressEvent(event);
}

void KeypadForm::ColorKey(int key, bool value) {
    if (!isVisible()) {
        return;
    }
    const KeyPicture* picture = FindKeyPicture(key);
    if (picture == nullptr) {
        return;
    }
    QLabel* image = keypic[static_cast<std::size_t>(picture->index)];
    image->setPixmap(images.Picture(QString::fromLatin1(picture->base) + (value ? "b" : "a")));
    // The pump keeps the thread until the key is done: paint now, not on the next turn.
    image->repaint();
}

void KeypadForm::ShowInfo(const std::string& info, bool endless) {
    lblInfo->setText(QString::fromStdString(info));
    if (!endless) {
        tmrClrInfo->Start(kInfoClearMs);
    }
}

void KeypadForm::UpdateCaption(const std::string& newCap) {
    lblMode->setText(TrimBlanks(newCap));
}

void KeypadForm::SetTrayIcon(int mode) {
    const QIcon icon = images.Icon(ImageContainer::TrayPictureName(mode));
    tray.SetIconPicture(icon);
    setWindowIcon(icon);
    tray.RefreshTrayIcon(lblMode->text());
}

void KeypadForm::SetModeTicks(int mode) {
    tray.SetModeTicks(mode);
}

void KeypadForm::ShowErrorBox(const std::string& text) {
    boxes.ShowUnasked(BoxPresenter::Kind::Error, "Numquill", QString::fromStdString(text));
}

void KeypadForm::ShowCandidates(const std::vector<std::string>& words, int marked) {
    // Every word is escaped: the user's own words may hold any character.
    const QFontMetrics metrics(UiFont(kLabelFontPx));
    QStringList parts;
    for (const StripWord& word :
         StripLayout::Words(words, marked, kClientWidth - 2 * metrics.averageCharWidth(),
                            [&](const std::string& text) {
                                return metrics.horizontalAdvance(QString::fromStdString(text));
                            })) {
        const QString text = QString::fromStdString(word.text).toHtmlEscaped();
        parts << (word.marked
                      ? QString("<span style=\"background-color:%1\"><b>&nbsp;%2&nbsp;</b></span>")
                            .arg(kMarkedColour.name(), text)
                      : text);
    }
    lblStrip->setText(parts.join("&nbsp; "));
}

void KeypadForm::ShowHelp(bool showSettings) {
    emit helpRequested(showSettings);
}

void KeypadForm::RequestExit() {
    // F12 asks from inside the key hook; the exit (and any box it shows) runs on
    // the next turn of the event loop.
    exitTimer->Start(0);
}

WindowId KeypadForm::KeypadWindow() const {
    return static_cast<WindowId>(winId());
}

void KeypadForm::LoadKeyPictures() {
    for (const KeyPicture& key : kKeyPictures) {
        keypic[static_cast<std::size_t>(key.index)]->setPixmap(
            images.Picture(QString::fromLatin1(key.base) + "a"));
    }
}

void KeypadForm::ClearKeyPictures() {
    for (QLabel* image : keypic) {
        image->clear();
    }
}

QPixmap KeypadForm::KeyImage(int index) const {
    return keypic.at(static_cast<std::size_t>(index))->pixmap();
}

void KeypadForm::ShowKeypadWindow() {
    LoadKeyPictures();
    if (isMinimized()) {
        // Window managers give the focus to a window brought back from its icon;
        // shown anew, it is a window that asked not to be activated.
        hide();
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();  // in front, but the focus stays where the user types
}

void KeypadForm::HideKeypadWindow() {
    if (trayAvailable) {
        ClearKeyPictures();
        hide();
    } else {
        showMinimized();
    }
}

void KeypadForm::CloseForGood() {
    exitTimer->Stop();
    realyExit = true;
    close();
}

void KeypadForm::closeEvent(QCloseEvent* event) {
    if (realyExit) {
        emit exiting();
        event->accept();
        return;
    }
    // Whatever asked for the close, the program goes on running.
    event->ignore();
    HideKeypadWindow();
}

void KeypadForm::ApplyOpacity(int value) {
    opacityLevel = std::clamp(value, kMinAlpha, kOpaque);
    setWindowOpacity(opacityLevel >= kOpaque ? 1.0 : opacityLevel / 255.0);
}

void KeypadForm::ChangeOpacity(int value) {
    ApplyOpacity(value);
    SetTopMost(true);
}

void KeypadForm::SetTopMost(bool topmost) {
    if (IsTopMost() == topmost) {
        return;
    }
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    if (isVisible() && windowHandle() != nullptr) {
        // setWindowFlags would hide the window; the native window takes the flag as it is.
        overrideWindowFlags(flags);
        windowHandle()->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void KeypadForm::SetTrayAvailable(bool available) {
    if (trayAvailable == available) {
        return;
    }
    trayAvailable = available;
    Qt::WindowFlags flags = available ? kTrayWindowFlags : kTraylessWindowFlags;
    flags.setFlag(Qt::WindowStaysOnTopHint, IsTopMost());
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible) {
        show();
    }
}

QMargins KeypadForm::FrameMargins() const {
    const QWindow* window = windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

void KeypadForm::PlaceKeypadWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        PlaceKeypadWindow(screen->geometry());
    }
}

void KeypadForm::PlaceKeypadWindow(const QRect& screen) {
    // The outer height includes the window manager's frame, known once the window
    // has been framed; until then the frame counts as nothing.
    const QMargins frame = FrameMargins();
    // The strip's band only where the screen has room for it below the keypad.
    const int strip =
        StripLayout::BandHeight(screen.height(), kOuterHeight, kStripHeight, kBottomGap);
    const int clientHeight =
        std::max(kMinClientHeight, kOuterHeight - frame.top() - frame.bottom()) + strip;
    const int outerWidth = kClientWidth + frame.left() + frame.right();
    const int outerHeight = clientHeight + frame.top() + frame.bottom();
    const int left = screen.x() + screen.width() - outerWidth - kRightGap;
    const int top = screen.y() + screen.height() - outerHeight - kBottomGap;
    // The client area's geometry, not move(): window managers agree on where a
    // client area goes, while a frame position can get the frame added twice.
    setFixedSize(kClientWidth, clientHeight);
    setGeometry(left + frame.left(), top + frame.top(), kClientWidth, clientHeight);
    lblStrip->setGeometry(0, clientHeight - strip, kClientWidth, strip);
    lblStrip->setVisible(strip > 0);
    placed = true;
    placedScreen = screen;
    placedMargins = frame;
}

void KeypadForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (placementChecked || !placed) {
        return;
    }
    placementChecked = true;
    // Once the window manager has framed the window, place it again by its real frame.
    QTimer::singleShot(300, this, [this] {
        if (FrameMargins() != placedMargins) {
            PlaceKeypadWindow(placedScreen);
        }
    });
}

}  // namespace nq
