#pragma once

#include <QLabel>
#include <QMargins>
#include <QRect>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "frontends/qt/box_presenter.h"
#include "frontends/qt/image_container.h"
#include "frontends/qt/sys_tray.h"
#include "platform/clock.h"
#include "platform/keypad_view.h"
#include "shell/settings_form.h"

namespace nq {

// The keypad window: a small always-on-top window showing the numeric pad as
// fifteen key pictures that light while their key is handled, the typing mode on
// its top line and short messages on its bottom line. It owns the tray icon and
// menu. Closing it only hides it; the real exit closes it for good.
class KeypadForm : public QWidget, public KeypadView {
    Q_OBJECT
  public:
    static constexpr int kClientWidth = 170;      // 2550 twips
    static constexpr int kOuterHeight = 265;      // 3970 twips, frame included
    static constexpr int kMinClientHeight = 236;  // room for the information line
    // The candidate strip: a band added below the information line, left out on a
    // screen too short for it.
    static constexpr int kStripHeight = 30;
    static constexpr int kRightGap = 7;    // 105 twips
    static constexpr int kBottomGap = 30;  // 450 twips
    static constexpr int kInfoClearMs = 2500;
    // The transparency slider's lowest level: lower ones would all but hide the window.
    static constexpr int kMinAlpha = SettingsForm::kMinAlpha;
    static constexpr int kOpaque = 255;

    KeypadForm(Clock& clock, const ImageContainer& images, BoxPresenter& boxes,
               QWidget* parent = nullptr);
    ~KeypadForm() override;

    // What the core sees.
    void ColorKey(int key, bool value) override;
    void ShowInfo(const std::string& info, bool endless) override;
    void UpdateCaption(const std::string& newCap) override;
    void SetTrayIcon(int mode) override;
    void SetModeTicks(int mode) override;
    void ShowErrorBox(const std::string& text) override;
    void ShowCandidates(const std::vector<std::string>& words, int marked) override;
    void ShowHelp(bool showSettings) override;
    void RequestExit() override;
    WindowId KeypadWindow() const override;
    bool PointerOverKeypad() const override;

    void LoadKeyPictures();
    void ClearKeyPictures();
    // "Main Window": the pictures, then the window shown in front, without the focus.
    void ShowKeypadWindow();
    // What closing the window does: the pictures dropped and the window hidden,
    // or minimised when there is no tray to bring it back from.
    void HideKeypadWindow();
    // The real exit: closes the window for good.
    void CloseForGood();

    // The slider's level (clamped to kMinAlpha..255), then topmost.
    void ChangeOpacity(int value);
    // The level alone, as startup applies the stored one.
    void ApplyOpacity(int value);
    int OpacityLevel() const { return opacityLevel; }
    void SetTopMost(bool topmost);
    bool IsTopMost() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    // Bottom-right corner of the primary screen (or of the given screen area).
    void PlaceKeypadWindow();
    void PlaceKeypadWindow(const QRect& screen);

    // Without a tray the window keeps a taskbar entry and minimises instead of hiding.
    void SetTrayAvailable(bool available);
    bool TrayAvailable() const { return trayAvailable; }

    SysTray& Tray() { return tray; }
    QString ModeLine() const { return lblMode->text(); }
    QString InfoLine() const { return lblInfo->text(); }
    QLabel& ModeLabel() { return *lblMode; }
    QLabel& InfoLabel() { return *lblInfo; }
    QLabel& StripLabel() { return *lblStrip; }
    QPixmap KeyImage(int index) const;

    // Set by the exit paths just before they close the window.
    bool realyExit = false;

  signals:
    void helpRequested(bool showSettings);
    // A key picture clicked: the virtual-key code of its pad key.
    void padKeyClicked(int vk);
    // The window closes for good: the program's shutdown runs now.
    void exiting();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QMargins FrameMargins() const;

    const ImageContainer& images;
    BoxPresenter& boxes;
    SysTray tray;
    std::array<QLabel*, 15> keypic{};
    QLabel* lblMode = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblStrip = nullptr;
    std::unique_ptr<Timer> tmrClrInfo;
    std::unique_ptr<Timer> exitTimer;
    int opacityLevel = kOpaque;
    bool trayAvailable = true;
    bool placementChecked = false;
    bool placed = false;
    QRect placedScreen;
    QMargins placedMargins;
};

}  // namespace nq
