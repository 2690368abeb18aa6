/*
 * Builds the settings dialog from fixed positions and passes values between its controls and
 * SettingsForm, which decides what is applied and what fails. The constructor creates the
 * controls, then fills them from the settings. OK reads them all into one SettingsControls, hands
 * that to the form, shows the errors it returns and hides the dialog if the form says so. The
 * buttons of the priority database go through the form as well, with callbacks for questions,
 * messages and the wait cursor. The flag `onLoad` tells the form which slider changes come from
 * filling the controls.
 */
#include "frontends/qt/settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "frontends/qt/screen_place.h"
#include "frontends/qt/ui_font.h"
#include "keys/type_modes.h"
#include "settings/settings_file.h"

namespace nq {

namespace {

constexpr int kControlHeight = 17;  // 255 twips
constexpr int kButtonHeight = 25;   // 375 twips
constexpr int kFontPx = 11;         // 8.25 pt at 96 dots per inch

// Positions and sizes are laid out in twips, 15 to a logical pixel.
constexpr int Px(int twips) {
    // Adding 7 before the division rounds to the nearest pixel: 367 gives 374 / 15 = 24, and 368
    // gives 375 / 15 = 25. This holds for values that are not negative.
    return (twips + 7) / 15;
}

QRect Twips(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

// By mode; the names and pictures are the modes' own (kTypeModeLooks).
struct ModeRow {
    // Both tops are in twips, counted from the top edge of the frame, and become pixels in
    // BuildControls.
    int optionTop;
    const char* imageName;
    int imageTop;
};

constexpr std::array<ModeRow, SettingsDialog::kModeCount> kModeRows{{
    {280, "MultiImage", 240},
    {600, "SingleImage", 600},
    {960, "SinglePImage", 960},
    {1320, "NumImage", 1320},
    {1680, "OffImage", 1680},
}};
// Both tables are indexed by the same mode number, so a mode added to only one of them must stop
// the build.
static_assert(kModeRows.size() == kTypeModeLooks.size());

// Expects pixels despite the parameter's name: the callers have already converted with Twips().
QGroupBox* MakeFrame(QWidget* parent, const QString& caption, const QRect& twips) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setGeometry(twips);
    return frame;
}

// A check box running from its place to the frame's right edge.
QCheckBox* MakeCheck(QGroupBox* frame, const char* name, const QString& caption, int left,
                     int top) {
    auto* box = new QCheckBox(caption, frame);
    box->setObjectName(name);
    // The last 120 twips stay free as a right margin: in a frame 297 pixels wide, a box at 120
    // twips is 297 - 8 - 8 = 281 wide.
    box->setGeometry(Px(left), Px(top), frame->width() - Px(left) - Px(120), kControlHeight);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // No default button: Enter presses none.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The controls of a frame start below its caption, however tall the desktop's font and
// style make the caption: the designed places count from the frame's top edge, which
// puts the first row into the caption's line with larger fonts.
void KeepBelowCaption(QGroupBox* frame) {
    // Applies the style and font now; before the first showing, the contents rectangle might
    // otherwise not allow for the real caption.
    frame->ensurePolished();
    const int captionBottom = frame->contentsRect().top();
    int highest = frame->height();
    const auto children = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* child : children) {
        highest = std::min(highest, child->y());
    }
    if (highest >= captionBottom) {
        return;
    }
    // All children move by the same distance, which keeps their spacing: with the caption ending
    // at 22 and the highest child at 16, each goes down 6. The frame itself does not grow.
    for (QWidget* child : children) {
        child->move(child->x(), child->y() + captionBottom - highest);
    }
}

int Checked(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

}  // namespace

SettingsDialog::SettingsDialog(SettingsDialogContext& context, BoxPresenter& boxes,
                               QuestionPresenter& questions, std::function<void(bool)> showHelp,
                               QWidget* parent)
    : QDialog(parent),
      context(context),
      boxes(boxes),
      questions(questions),
      showHelp(std::move(showHelp)),
      form({context.settings, context.settingsFile, context.autostart, context.programPath,
            context.modeInForce, context.changeOpacity}) {
    // A fixed frame with a close box only, and no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setObjectName("frmSettings");
    setWindowTitle("Settings");
    // Set before the controls are built, so that they inherit it and KeepBelowCaption measures the
    // captions in this font.
    setFont(UiFont(kFontPx, false));
    setFixedSize(Px(9210), Px(3960));
    // The controls must exist before LoadControls fills them. Their signals are already connected
    // by then, which is why loading sets `onLoad`.
    BuildControls();
    LoadControls();
    // Centred on the free area; at a large scale its title bar stays on the screen.
    PlaceOnScreen(*this, width(), height(), false);
}

SettingsDialog::~SettingsDialog() = default;

// Creates the frames with their contents, then shifts the contents below the captions, and
// connects the signals last, so that setting up a control calls none of the handlers.
void SettingsDialog::BuildControls() {
    QGroupBox* startup = MakeFrame(this, "Startup", Twips(120, 120, 4455, 1455));
    StartWinChk = MakeCheck(startup, "StartWinChk", kStartAtLogInCaption, 120, 240);
    UpdatesChk = MakeCheck(startup, "UpdatesChk", "Check for updates on startup", 120, 600);
    StartMiniChk =
        MakeCheck(startup, "StartMiniChk", "Start Minimized (for advanced typers)", 120, 960);

    QGroupBox* functionality = MakeFrame(this, "Functionality", Twips(4680, 120, 4455, 1335));
    FastDelChk = MakeCheck(functionality, "FastDelChk",
                           "Fast Delete (remembers only the current word)", 120, 240);
    AutoAddChk = MakeCheck(functionality, "AutoAddChk", "Auto add new words", 120, 600);
    WordBeforeChk =
        MakeCheck(functionality, "WordBeforeChk", SettingsForm::kUseWordBeforeCaption, 120, 960);

    QGroupBox* database =
        MakeFrame(this, "Word's priority database ", Twips(4680, 1560, 4455, 855));
    btnDefaultPrio =
        MakeButton(database, "btnDefaultPrio", "Set to default", Twips(120, 360, 1335, 375));
    btnLearnPrio = MakeButton(database, "btnLearnPrio", "Teach Numquill your words",
                              Twips(1515, 360, 2175, 375));
    btnWords = MakeButton(database, "btnWords", "Words", Twips(3750, 360, 585, 375));

    QGroupBox* modes = MakeFrame(this, "Default Type Mode", Twips(120, 1680, 4455, 2175));
    modeGroup = new QButtonGroup(this);
    for (int mode = 0; mode < kModeCount; ++mode) {
        const ModeRow& row = kModeRows[static_cast<std::size_t>(mode)];
        auto* option = new QRadioButton(kTypeModeLooks[static_cast<std::size_t>(mode)].name, modes);
        option->setObjectName(QString("opTypeMode%1").arg(mode));
        // The button ends at 1920 twips, where the "or Save last used mode" box begins: 128 - 32 =
        // 96 pixels.
        option->setGeometry(Px(480), Px(row.optionTop), Px(1920) - Px(480), kControlHeight);
        // The mode number is the button's id, which checkedId() gives back in ReadControls.
        modeGroup->addButton(option, mode);
        opTypeMode[static_cast<std::size_t>(mode)] = option;

        auto* image = new QLabel(modes);
        image->setObjectName(row.imageName);
        image->setGeometry(Twips(120, row.imageTop, 240, 240));
        modeImage[static_cast<std::size_t>(mode)] = image;
    }
    saveLastChk = MakeCheck(modes, "saveLastChk", "or Save last used mode", 1920, 1680);

    QGroupBox* transparency =
        MakeFrame(this, "Main Window Transparency", Twips(4680, 2520, 4455, 735));
    auto* transparent = new QLabel("Transparent", transparency);
    transparent->move(Px(120), Px(360));
    Slider1 = new QSlider(Qt::Horizontal, transparency);
    Slider1->setObjectName("Slider1");
    Slider1->setGeometry(Twips(1080, 360, 2535, 255));
    // The range has to be in place before LoadControls sets a value, since a slider forces its
    // value into the range it has.
    Slider1->setRange(kMinAlpha, kMaxAlpha);
    Slider1->setSingleStep(kAlphaStep);
    Slider1->setPageStep(kAlphaStep);
    Slider1->setTickPosition(QSlider::NoTicks);
    auto* opaque = new QLabel("Opaque", transparency);
    opaque->move(Px(3720), Px(360));

    // Moves only children that exist already, so a control added to a frame must be created above
    // this loop.
    for (QGroupBox* frame : {startup, functionality, database, modes, transparency}) {
        KeepBelowCaption(frame);
    }

    okBtn = MakeButton(this, "okBtn", "OK", Twips(5040, 3480, 1095, 375));
    cancelBtn = MakeButton(this, "cancelBtn", "Cancel", Twips(6360, 3480, 1095, 375));
    helpBtn = MakeButton(this, "helpBtn", "Help", Twips(7680, 3480, 1095, 375));

    connect(Slider1, &QSlider::valueChanged, this, &SettingsDialog::OnSliderChanged);
    connect(saveLastChk, &QCheckBox::toggled, this, &SettingsDialog::UpdateModeButtons);
    connect(okBtn, &QPushButton::clicked, this, &SettingsDialog::OnOk);
    // hide() sends no close event, so Cancel does not emit closeRequested as the window's close
    // box does.
    connect(cancelBtn, &QPushButton::clicked, this, &SettingsDialog::hide);
    connect(helpBtn, &QPushButton::clicked, this, [this] {
        // The function may be empty; the Help button then does nothing.
        if (showHelp) {
            showHelp(true);
        }
    });
    connect(btnDefaultPrio, &QPushButton::clicked, this,
            [this] { PressExtra(SettingsForm::Extra::SetToDefault); });
    connect(btnLearnPrio, &QPushButton::clicked, this,
            [this] { PressExtra(SettingsForm::Extra::Teach); });
    connect(btnWords, &QPushButton::clicked, this,
            [this] { PressExtra(SettingsForm::Extra::Words); });
}

// Fills the controls from the stored settings. `onLoad` is up for the whole time, because setting
// the slider calls OnSliderChanged just as a user's drag does.
void SettingsDialog::LoadControls() {
    onLoad = true;
    const SettingsControls controls = SettingsForm::ControlsFor(context.settings);
    Slider1->setValue(controls.slider);
    // A negative mode stands for no choice, and indexing with it would leave the array; no button
    // is ticked then.
    if (controls.tickedMode >= 0) {
        opTypeMode[static_cast<std::size_t>(controls.tickedMode)]->setChecked(true);
    }
    for (std::size_t i = 0; i < kModeRows.size(); ++i) {
        // The picture source is optional; without it the labels stay empty.
        if (context.trayPicture) {
            modeImage[i]->setPixmap(context.trayPicture(kTypeModeLooks[i].picture));
        }
    }
    UpdatesChk->setChecked(controls.checkUpdates != 0);
    StartMiniChk->setChecked(controls.startMinimized != 0);
    StartWinChk->setChecked(controls.startWithWindows != 0);
    FastDelChk->setChecked(controls.fastDelete != 0);
    AutoAddChk->setChecked(controls.autoAdd != 0);
    WordBeforeChk->setChecked(controls.useWordBefore != 0);
    saveLastChk->setChecked(controls.saveLastMode != 0);
    // Called outright because `toggled` comes only when a box changes: a saveLastChk that was
    // clear and stays clear would leave the buttons' state unset.
    UpdateModeButtons();
    onLoad = false;
}

// Takes a snapshot of the whole dialog; OK, Apply and the greying of the mode buttons all work
// from it. A control left out here would never reach the form.
SettingsControls SettingsDialog::ReadControls() const {
    SettingsControls controls;
    controls.slider = Slider1->value();
    // Gives -1 when no button is ticked, which LoadControls accepts as no choice.
    controls.tickedMode = modeGroup->checkedId();
    controls.checkUpdates = Checked(UpdatesChk);
    controls.startMinimized = Checked(StartMiniChk);
    controls.startWithWindows = Checked(StartWinChk);
    controls.fastDelete = Checked(FastDelChk);
    controls.autoAdd = Checked(AutoAddChk);
    controls.useWordBefore = Checked(WordBeforeChk);
    controls.saveLastMode = Checked(saveLastChk);
    return controls;
}

void SettingsDialog::UpdateModeButtons() {
    // The pictures stay as they are; only the buttons grey.
    const bool enabled = SettingsForm::ModeButtonsEnabled(ReadControls());
    for (QRadioButton* option : opTypeMode) {
        // A greyed button keeps its tick, so ReadControls still reports the chosen mode.
        option->setEnabled(enabled);
    }
}

void SettingsDialog::OnSliderChanged(int value) {
    // The form gets the flag along with the value, so it can tell a value being loaded from one
    // the user sets.
    form.SliderMoved(value, onLoad);
}

// Shows one box for each error, in the order given; an empty list shows nothing.
void SettingsDialog::ShowErrors(const std::vector<std::string>& errors) {
    for (const std::string& error : errors) {
        boxes.Show(BoxPresenter::Kind::Error, "Numquill", QString::fromStdString(error));
    }
}

// Applies the controls and returns whether the form would have the dialog hidden, but leaves the
// hiding to the caller.
bool SettingsDialog::ApplySettings() {
    const SettingsForm::Outcome outcome = form.Apply(ReadControls());
    ShowErrors(outcome.errors);
    return outcome.hide;
}

void SettingsDialog::OnOk() {
    const SettingsForm::Outcome outcome = form.Ok(ReadControls());
    // The errors come up while the dialog is still open; it then stays if the form did not ask to
    // hide it, so the user can correct the input.
    ShowErrors(outcome.errors);
    if (outcome.hide) {
        hide();
    }
}

// The form runs the whole course of an extra button; this only supplies the context's actions and
// three callbacks: one asks a question, one reports a result or an error, one shows that work is
// going on.
void SettingsDialog::PressExtra(SettingsForm::Extra extra) {
    SettingsForm::PressExtra(
        extra, {context.restoreDefaultPriorities, context.showLearning, context.showWords},
        {[this](const std::string& title, const std::string& question, YesEffect yes) {
             // Marked as asked for, since the question follows from the user's own click.
             return questions.AskYesNo(QString::fromStdString(title),
                                       QString::fromStdString(question), yes, BoxOrigin::Asked);
         },
         [this](bool error, const std::string& text) {
             boxes.Show(error ? BoxPresenter::Kind::Error : BoxPresenter::Kind::Information,
                        "Numquill", QString::fromStdString(text));
         },
         [](bool busy) {
             // Override cursors stack up, so each call with true needs one with false after it, or
             // the wait cursor stays over the entire program.
             if (busy) {
                 QGuiApplication::setOverrideCursor(Qt::WaitCursor);
             } else {
                 QGuiApplication::restoreOverrideCursor();
             }
         }});
}

void SettingsDialog::closeEvent(QCloseEvent* event) {
    // Nothing is applied or stored; the owner destroys the dialog.
    event->accept();
    // QDialog's own handler is not called; the signal is how the owner learns of the closing.
    emit closeRequested();
}

void SettingsDialog::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc press no button.
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Returning before QDialog sees the key is what counts: its handler would reject the
            // dialog on Esc and look for a default button on Enter.
            event->ignore();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

}  // namespace nq
