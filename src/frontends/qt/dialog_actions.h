#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

#include "frontends/qt/box_presenter.h"
#include "frontends/qt/help_window.h"
#include "frontends/qt/question_presenter.h"
#include "frontends/qt/settings_dialog.h"
#include "frontends/qt/tray_actions.h"
#include "frontends/qt/update_checker.h"
#include "frontends/qt/url_opener.h"

namespace nq {

// The program's dialogs behind the tray menu, the F1 key and the settings dialog's
// Help button: the settings dialog (made on first showing, destroyed by its close
// box), the help window, the feedback mail, the update check and the About box.
class DialogActions : public QObject, public TrayActions {
    Q_OBJECT
  public:
    // Waits this long after startup before the check that "Check for updates on
    // startup" asks for, so that the desktop and the network have settled.
    static constexpr std::chrono::milliseconds kStartupCheckDelay{5000};

    // updateCheckUrl, webSiteUrl, the running version and a 10 s limit.
    static UpdateChecker::Options ProductUpdateOptions();

    DialogActions(BoxPresenter& boxes, QuestionPresenter& questions, UrlOpener open,
                  UpdateChecker::Options updateOptions = ProductUpdateOptions(),
                  QStringList helpFiles = HelpWindow::HelpFileCandidates(),
                  QObject* parent = nullptr);
    ~DialogActions() override;

    // What the settings dialog works on, once the program that holds it exists.
    void Attach(const SettingsDialogContext& context);
    // After startup: the quiet update check when "Check for updates on startup" is on.
    void AfterStartup(std::chrono::milliseconds delay = kStartupCheckDelay);

    void ShowSettings() override;
    void ShowHelp(bool showSettings) override;
    void SendFeedback() override;
    void CheckForUpdates() override;
    void ShowAbout() override;
    void CloseDialogs() override;

    // The settings dialog while it exists.
    SettingsDialog* CurrentSettingsDialog() const { return settingsDialog.get(); }
    HelpWindow& Help() { return help; }

  private:
    void DestroySettingsDialog();

    BoxPresenter& boxes;
    QuestionPresenter& questions;
    UrlOpener open;
    HelpWindow help;
    UpdateChecker updates;
    QTimer startupCheck;
    std::optional<SettingsDialogContext> context;
    std::unique_ptr<SettingsDialog> settingsDialog;
};

}  // namespace nq
