/*
 * Finds the help page among the candidate paths and shows it in a fixed-size window. The search
 * runs anew at each ShowHelp, so a file that appears or goes away while the program runs is
 * noticed. A missing page leads to a box instead of an empty window.
 */
#include "frontends/qt/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <utility>

namespace nq {

namespace {

constexpr const char* kHelpFileName = "help.htm";
constexpr const char* kSettingsAnchor = "settings";

}  // namespace

QStringList HelpWindow::HelpFileCandidates() {
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // For a program in /usr/bin the first path becomes /usr/share/numquill/help.htm. These two are
    // listed whether or not they exist; FindHelpFile does the checking.
    QStringList found{
        QDir::cleanPath(programFolder.filePath(QString("../share/numquill/") + kHelpFileName)),
        programFolder.filePath(kHelpFileName)};
    found += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                       QString("numquill/") + kHelpFileName);
    return found;
}

HelpWindow::HelpWindow(BoxPresenter& boxes, QStringList candidates, QWidget* parent)
    : QTextBrowser(parent), boxes(boxes), candidates(std::move(candidates)) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setObjectName("helpWindow");
    setWindowTitle("Numquill Help");
    setOpenExternalLinks(true);
    setFixedSize(kWidth, kHeight);
    // The title follows the loaded page, with a fixed one for a page that has none.
    connect(this, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = documentTitle();
        setWindowTitle(title.isEmpty() ? QString("Numquill Help") : title);
    });
}

QString HelpWindow::FindHelpFile() const {
    for (const QString& candidate : candidates) {
        const QFileInfo file(candidate);
        if (file.isFile() && file.isReadable()) {
            return file.absoluteFilePath();
        }
    }
    return {};
}

void HelpWindow::ShowHelp(bool showSettings) {
    const QString file = FindHelpFile();
    if (file.isEmpty()) {
        // A page shown earlier must not stay up behind the message that there is none.
        hide();
        boxes.Show(BoxPresenter::Kind::Plain, "Numquill - Help",
                   "Could not open the help file, please open it through the Numquill shortcuts "
                   "group");
        return;
    }
    QUrl page = QUrl::fromLocalFile(file);
    if (showSettings) {
        page.setFragment(kSettingsAnchor);
    }
    // A window already open stays where the user moved it; only a hidden one goes back to the
    // starting position.
    if (isVisible()) {
        setSource(page);
    } else {
        // Laid out at its final size first, so that the anchor lands where it is shown.
        move(kLeft, kTop);
        setSource(page);
        show();
    }
    // Scrolls again now that the window is up, beyond what the fragment in the address asked for.
    if (showSettings) {
        scrollToAnchor(kSettingsAnchor);
    }
    raise();
    activateWindow();
}

}  // namespace nq
