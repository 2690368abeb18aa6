/*
 * Routes each dialog request to the object that carries it out. The help window and the update
 * checker live as long as this object, while the settings dialog is made on demand from the
 * context given to Attach. Until Attach is called, ShowSettings and AfterStartup do nothing.
 */
#include "frontends/qt/dialog_actions.h"

#include <utility>

#include "frontends/qt/about_box.h"
#include "frontends/qt/feedback.h"
#include "frontends/qt/product_links.h"
#include "shell/version.h"

namespace nq {

UpdateChecker::Options DialogActions::ProductUpdateOptions() {
    return {QUrl(updateCheckUrl), QUrl(webSiteUrl), GetVer(), std::chrono::seconds(10)};
}

// The parameter `open` is moved into the member of the same name, so the update checker is given
// this->open. That relies on `open` being declared before `updates`.
DialogActions::DialogActions(BoxPresenter& boxes, QuestionPresenter& questions, UrlOpener open,
                             UpdateChecker::Options updateOptions, QStringList helpFiles,
                             QObject* parent)
    : QObject(parent),
      boxes(boxes),
      questions(questions),
      open(std::move(open)),
      help(boxes, std::move(helpFiles)),
      updates(std::move(updateOptions), boxes, questions, this->open) {
    startupCheck.setSingleShot(true);
    connect(&startupCheck, &QTimer::timeout, &updates, &UpdateChecker::CheckQuietly);
}

DialogActions::~DialogActions() {
    DestroySettingsDialog();
}

void DialogActions::Attach(const SettingsDialogContext& settingsContext) {
    context.emplace(settingsContext);
}

void DialogActions::AfterStartup(std::chrono::milliseconds delay) {
    // The setting is read now, not when the timer fires: turning it off during the delay does not
    // cancel the check.
    if (context && context->settings.checkUpdates != 0) {
        startupCheck.start(delay);
    }
}

void DialogActions::ShowSettings() {
    if (!context) {
        return;
    }
    if (!settingsDialog) {
        settingsDialog = std::make_unique<SettingsDialog>(
            *context, boxes, questions, [this](bool showSettings) { ShowHelp(showSettings); });
        SettingsDialog* dialog = settingsDialog.get();
        // Giving up the pointer lets the next ShowSettings build a new dialog while the old one
        // waits for the event loop to delete it.
        connect(dialog, &SettingsDialog::closeRequested, this, [this, dialog] {
            if (settingsDialog.get() != dialog) {
                return;
            }
            if (context->closeLearning) {
                context->closeLearning();
            }
            // Inside the dialog's own close event: deleted once that returns.
            settingsDialog.release()->deleteLater();
        });
    }
    settingsDialog->show();
    settingsDialog->raise();
    settingsDialog->activateWindow();
}

void DialogActions::ShowHelp(bool showSettings) {
    help.ShowHelp(showSettings);
}

void DialogActions::SendFeedback() {
    nq::SendFeedback(open, boxes, QString::fromUtf8(feedbackAddress));
}

void DialogActions::CheckForUpdates() {
    updates.CheckForUpdates();
}

void DialogActions::ShowAbout() {
    nq::ShowAbout(boxes);
}

void DialogActions::CloseDialogs() {
    // A startup check still waiting must not begin once the dialogs are being closed.
    startupCheck.stop();
    if (context && context->closeLearning) {
        context->closeLearning();
    }
    DestroySettingsDialog();
    help.close();
}

void DialogActions::DestroySettingsDialog() {
    if (settingsDialog) {
        // Disconnected first, so that a closeRequested sent during destruction cannot reach the
        // handler that would release the same dialog.
        settingsDialog->disconnect(this);
        settingsDialog.reset();
    }
}

}  // namespace nq
