#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frontends/qt/box_presenter.h"
#include "frontends/qt/question_presenter.h"
#include "platform/autostart.h"
#include "settings/settings.h"
#include "shell/settings_form.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace nq {

// What the settings dialog works on: the running program's settings and file, its
// autostart entry, and the keypad window, dictionary and learning dialog it reaches.
struct SettingsDialogContext {
    Settings& settings;
    std::filesystem::path settingsFile;
    Autostart& autostart;
    // The absolute path of the program, which the autostart entry starts.
    std::string programPath;
    // The tray pictures by name ("trayBlue" ... "trayGray").
    std::function<QPixmap(const QString&)> trayPicture;
    // The keypad window's opacity, previewed while the slider moves.
    std::function<void(int)> changeOpacity;
    // Every word's priority back to its factory value and the prediction on a new word;
    // throws std::exception with a sentence for the user when the dictionary fails.
    std::function<void()> restoreDefaultPriorities;
    // The typing mode in force.
    std::function<int()> modeInForce;
    // "Teach Numquill your words": shows the learning dialog, and closes it for good.
    std::function<void()> showLearning;
    std::function<void()> closeLearning;
    // "Words": shows the Words window (the dictionary's words, the user's own changed).
    std::function<void()> showWords;
};

// The settings dialog: the eight settings, a live preview of the keypad window's
// opacity, the dictionary's default priorities and the ways to the learning dialog and
// the Words window.
// OK applies and stores the settings, Cancel only hides the dialog, and the close box
// asks its owner to destroy it (closeRequested), so that the next showing starts
// from the settings in force. Enter and Esc press no button.
class SettingsDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kMinAlpha = SettingsForm::kMinAlpha;
    static constexpr int kMaxAlpha = SettingsForm::kMaxAlpha;
    static constexpr int kAlphaStep = SettingsForm::kAlphaStep;
    static constexpr int kModeCount = SettingsForm::kModeCount;
    // What the autostart box says: the desktop it starts with is the platform's.
#ifdef _WIN32
    static constexpr const char* kStartAtLogInCaption = "Start with Windows";
#else
    static constexpr const char* kStartAtLogInCaption = "Start when I log in";
#endif

    SettingsDialog(SettingsDialogContext& context, BoxPresenter& boxes,
                   QuestionPresenter& questions, std::function<void(bool)> showHelp,
                   QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // Copies the controls into the settings, and writes or removes the autostart entry
    // when the autostart box changed. False, after a box that says so, when the
    // entry could not be changed: the setting then keeps its old value.
    bool ApplySettings();

    // True while the load step fills the controls.
    bool onLoad = false;

  signals:
    // The close box: the owner closes the learning dialog and destroys this one.
    void closeRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildControls();
    void LoadControls();
    SettingsControls ReadControls() const;
    void UpdateModeButtons();
    void ShowErrors(const std::vector<std::string>& errors);
    void OnSliderChanged(int value);
    void OnOk();
    // "Set to default", "Teach Numquill your words" and "Words".
    void PressExtra(SettingsForm::Extra extra);
    // Says plainly that a part the button leads to is missing from this build.

    SettingsDialogContext& context;
    BoxPresenter& boxes;
    QuestionPresenter& questions;
    std::function<void(bool)> showHelp;
    SettingsForm form;

    QCheckBox* StartWinChk = nullptr;
    QCheckBox* UpdatesChk = nullptr;
    QCheckBox* StartMiniChk = nullptr;
    QCheckBox* FastDelChk = nullptr;
    QCheckBox* AutoAddChk = nullptr;
    QCheckBox* WordBeforeChk = nullptr;
    QCheckBox* saveLastChk = nullptr;
    QPushButton* btnDefaultPrio = nullptr;
    QPushButton* btnLearnPrio = nullptr;
    QPushButton* btnWords = nullptr;
    std::array<QRadioButton*, kModeCount> opTypeMode{};
    std::array<QLabel*, kModeCount> modeImage{};
    QButtonGroup* modeGroup = nullptr;
    QSlider* Slider1 = nullptr;
    QPushButton* okBtn = nullptr;
    QPushButton* cancelBtn = nullptr;
    QPushButton* helpBtn = nullptr;
};

}  // namespace nq
