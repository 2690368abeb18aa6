#pragma once

#include <QStringList>
#include <QTextBrowser>

#include "frontends/qt/box_presenter.h"

namespace nq {

// The help page, help.htm, in a window of the program's own: 800 x 500 at 100, 100,
// without address bar, tool bar or status bar, not resizable. Links within the page
// move through it; links out of it open in the user's browser.
class HelpWindow : public QTextBrowser {
    Q_OBJECT
  public:
    static constexpr int kLeft = 100;
    static constexpr int kTop = 100;
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 500;

    // Where help.htm is looked for, first found first: beside an installed program
    // (../share/numquill), beside a program run from its build folder, then the data
    // folders of the desktop.
    static QStringList HelpFileCandidates();

    explicit HelpWindow(BoxPresenter& boxes, QStringList candidates = HelpFileCandidates(),
                        QWidget* parent = nullptr);

    // Shows the page, at its settings chapter when showSettings is true, and brings the
    // window to the front; a box says so when there is no page to show.
    void ShowHelp(bool showSettings);

    // The first readable candidate; empty when there is none.
    QString FindHelpFile() const;

  private:
    BoxPresenter& boxes;
    QStringList candidates;
};

}  // namespace nq
