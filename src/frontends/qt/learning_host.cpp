#include "frontends/qt/learning_host.h"

namespace nq {

LearningHost::~LearningHost() = default;

void LearningHost::Show() {
    if (!dialog) {
        Core& core = program.TheCore();
        dialog = std::make_unique<LearnDialog>(
            core.Words(), [&core] { core.ResetPrediction(); }, boxes, questions);
        // A dialog closed by its own button goes away; the next "Teach" makes it anew.
        QObject::connect(dialog.get(), &LearnDialog::closed, dialog.get(),
                         [this] { dialog.release()->deleteLater(); });
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void LearningHost::Close() {
    if (!dialog) {
        return;
    }
    if (dialog->IsLearning()) {
        // The run notices at its next step, ends without writing, and closes the dialog,
        // whose `closed` then hands it to deleteLater.
        dialog->CloseForGood();
        return;
    }
    // Closing it here would emit `closed`, which takes it out of `dialog` while this
    // call still uses it: it is destroyed directly instead (hidden with it).
    QObject::disconnect(dialog.get(), &LearnDialog::closed, nullptr, nullptr);
    dialog.reset();
}

}  // namespace nq
