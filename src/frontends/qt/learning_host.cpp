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
    if (dialog) {
        // A run under way notices at its next step, ends without writing, and closes.
        dialog->CloseForGood();
        if (!dialog->IsLearning()) {
            dialog.reset();
        }
    }
}

}  // namespace nq
