/*
 * Composes the About text from the running version and fixed credits, and shows it in a plain box
 * through the presenter.
 */
#include "frontends/qt/about_box.h"

#include "shell/version.h"

namespace nq {

QString AboutText() {
    return "Numquill " + QString::fromStdString(GetVer()) +
           "\nWords and their order from the SCOWL spelling lists and the SUBTLEX-US word "
           "frequencies.";
}

void ShowAbout(BoxPresenter& boxes) {
    boxes.Show(BoxPresenter::Kind::Plain, "Numquill", AboutText());
}

}  // namespace nq
