/*
 * Answers the tray's dialog items with message boxes: ShowAbout gives the program's name and
 * version, and the others pass the name of their feature to NotInThisBuild, which completes the
 * sentence.
 */
#include "ui/interim_tray_actions.h"

#include "ui/version.h"

namespace nq {

void InterimTrayActions::ShowSettings() {
    NotInThisBuild("The settings dialog");
}

// The flag is ignored, as there is no page it could change.
void InterimTrayActions::ShowHelp(bool) {
    NotInThisBuild("The help page");
}

void InterimTrayActions::SendFeedback() {
    NotInThisBuild("Sending feedback");
}

void InterimTrayActions::CheckForUpdates() {
    NotInThisBuild("The update check");
}

void InterimTrayActions::ShowAbout() {
    boxes.Show(BoxPresenter::Kind::Plain, "Numquill",
               QString("Numquill %1\nType into any application with the numeric keypad.")
                   .arg(QString::fromStdString(GetVer())));
}

// `what` opens the sentence and is followed by "is", so it has to be a capitalised singular.
void InterimTrayActions::NotInThisBuild(const QString& what) {
    boxes.Show(BoxPresenter::Kind::Information, "Numquill",
               what + " is not part of this build yet; it comes with a later one.");
}

}  // namespace nq
